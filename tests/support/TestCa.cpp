/*
 * Creates in memory a self-signed P-256 authority and a server certificate signed with its key, so
 * a client given pem() can verify a server on 127.0.0.1. The authority comes first because the
 * leaf takes its issuer name and key identifier from it. Both are signed last, since a signature
 * covers the extensions. The object owns the keys and certificates, and its getters only lend
 * them.
 */
#include "support/TestCa.h"

#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <stdexcept>

namespace sw::test {

namespace {

void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) throw std::runtime_error("test certificate extension");
    // The certificate stores a copy, so ext is still ours to free.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

X509* NewCert(EVP_PKEY* key, const char* cn, long serial) {
    X509* x = X509_new();
    if (!x) throw std::runtime_error("test certificate");
    // Versions count from zero: 2 means X.509 v3, which extensions require.
    X509_set_version(x, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x), serial);
    // Starting a minute back tolerates small clock differences; the certificate expires after an
    // hour.
    X509_gmtime_adj(X509_getm_notBefore(x), -60);
    X509_gmtime_adj(X509_getm_notAfter(x), 3600);
    X509_set_pubkey(x, key);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(x), "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(cn), -1, -1, 0);
    return x;
}

}  // namespace

TestCa::TestCa(const std::string& name) {
    key_ = EVP_EC_gen("P-256");
    leafKey_ = EVP_EC_gen("P-256");
    if (!key_ || !leafKey_) throw std::runtime_error("test keys");
    cert_ = NewCert(key_, name.c_str(), 1);
    X509_set_issuer_name(cert_, X509_get_subject_name(cert_));
    AddExtension(cert_, cert_, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(cert_, cert_, NID_key_usage, "critical,keyCertSign,cRLSign");
    // Hashes the public key, so the key must already be set; the leaf's authority key identifier
    // refers to this value.
    AddExtension(cert_, cert_, NID_subject_key_identifier, "hash");
    X509_sign(cert_, key_, EVP_sha256());

    leaf_ = NewCert(leafKey_, "127.0.0.1", 2);
    X509_set_issuer_name(leaf_, X509_get_subject_name(cert_));
    AddExtension(leaf_, cert_, NID_basic_constraints, "critical,CA:FALSE");
    // Clients match an IP address against an IP entry here, not a DNS one.
    AddExtension(leaf_, cert_, NID_subject_alt_name, "IP:127.0.0.1");
    AddExtension(leaf_, cert_, NID_ext_key_usage, "serverAuth");
    AddExtension(leaf_, cert_, NID_authority_key_identifier, "keyid:always");
    X509_sign(leaf_, key_, EVP_sha256());
}

TestCa::~TestCa() {
    X509_free(leaf_);
    X509_free(cert_);
    EVP_PKEY_free(leafKey_);
    EVP_PKEY_free(key_);
}

std::string TestCa::pem() const {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert_);
    char* data = nullptr;
    // data points into the BIO's own buffer without a terminator, so it is copied by length before
    // BIO_free.
    long n = BIO_get_mem_data(bio, &data);
    std::string out(data, std::size_t(n));
    BIO_free(bio);
    return out;
}

}  // namespace sw::test
