# The test HTTP server: Debian ships cpp-httplib as a compiled library whose class layout
# depends on the feature macros it was built with, so take them from its pkg-config file.
# OpenSSL is used directly for the self-signed test certificate.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SW_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
find_package(OpenSSL REQUIRED)
target_link_libraries(sw_tests PRIVATE PkgConfig::SW_HTTPLIB OpenSSL::SSL OpenSSL::Crypto)
