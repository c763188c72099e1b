#pragma once
// A certificate authority made in the test (OpenSSL), and a server certificate it issues for
// 127.0.0.1: nothing secret is kept in the repository.
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <string>

namespace sw::test {

class TestCa {
public:
    explicit TestCa(const std::string& name);
    ~TestCa();
    TestCa(const TestCa&) = delete;
    TestCa& operator=(const TestCa&) = delete;

    std::string pem() const;  // the authority's own certificate, as a CA bundle holds it
    // The server's certificate for 127.0.0.1, signed by this authority, and its key.
    X509* serverCert() const { return leaf_; }
    EVP_PKEY* serverKey() const { return leafKey_; }

private:
    EVP_PKEY* key_ = nullptr;
    X509* cert_ = nullptr;
    EVP_PKEY* leafKey_ = nullptr;
    X509* leaf_ = nullptr;
};

}  // namespace sw::test
