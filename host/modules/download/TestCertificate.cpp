/*
 * Provides a certificate and private key as two PEM files in a folder, reusing the stored pair
 * while it fits together and has more than a day left. Otherwise it generates a P-256 key, builds
 * a self-signed certificate around it and writes both files anew. Ensure drives this and sets the
 * two paths, so the getters are empty until it has been called.
 */
#include "TestCertificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "core/PrivateFiles.h"

namespace modules {

namespace {

constexpr long kValidSeconds = 365L * 24 * 3600;
// A pair that expires within a day is made again.
constexpr long kRenewSeconds = 24 * 3600;

// These deleters let every early return below release its OpenSSL objects.
struct KeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertFree {
  void operator()(X509* cert) const { X509_free(cert); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;
using CertPtr = std::unique_ptr<X509, CertFree>;

CertPtr LoadCertificate(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return nullptr;
  CertPtr cert(PEM_read_X509(file, nullptr, nullptr, nullptr));
  std::fclose(file);
  return cert;
}

// No passphrase callback is needed because WriteKey stores the key unencrypted.
KeyPtr LoadKey(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return nullptr;
  KeyPtr key(PEM_read_PrivateKey(file, nullptr, nullptr, nullptr));
  std::fclose(file);
  return key;
}

// The key check also catches a pair that was only half replaced, such as a new key beside an old
// certificate. X509_cmp_time gives 0 for a time it cannot read, which counts as unusable here; a
// certificate with 23 hours left is replaced, one with 25 is kept.
bool Usable(const std::string& cert_path, const std::string& key_path) {
  CertPtr cert = LoadCertificate(cert_path);
  KeyPtr key = LoadKey(key_path);
  if (!cert || !key || X509_check_private_key(cert.get(), key.get()) != 1) return false;
  time_t soon = time(nullptr) + kRenewSeconds;
  return X509_cmp_time(X509_get0_notAfter(cert.get()), &soon) > 0;
}

bool AddExtension(X509* cert, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  // Subject and issuer are the same certificate, as it signs itself.
  X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  if (!extension) return false;
  const bool added = X509_add_ext(cert, extension, -1) == 1;
  // X509_add_ext stores a copy, so this one is still ours to free.
  X509_EXTENSION_free(extension);
  return added;
}

CertPtr MakeCertificate(EVP_PKEY* key) {
  CertPtr cert(X509_new());
  if (!cert) return nullptr;
  // The field counts from zero: 2 means X.509 version 3, which extensions require.
  X509_set_version(cert.get(), 2);
  unsigned char serial[16];
  std::FILE* random = std::fopen("/dev/urandom", "rb");
  const bool have_serial = random && std::fread(serial, 1, sizeof serial, random) == sizeof serial;
  if (random) std::fclose(random);
  if (!have_serial) return nullptr;
  // Clearing the top bit, 0xFF to 0x7F for example, keeps the encoded serial within 16 bytes; a
  // set bit would need a leading zero byte to stay positive.
  serial[0] &= 0x7F;
  BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
  BN_to_ASN1_INTEGER(number, X509_get_serialNumber(cert.get()));
  BN_free(number);
  // Starting an hour in the past keeps the certificate valid if the clock is set back a little.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), kValidSeconds);
  X509_set_pubkey(cert.get(), key);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("jxhost catalogue"), -1, -1,
                             0);
  X509_set_issuer_name(cert.get(), name);
  // Clients match the address they connect to against the subject alternative names, so a new host
  // or address for the server has to be added there. CA:TRUE with keyCertSign lets the certificate
  // act as its own trust anchor.
  const bool extended =
      AddExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE") &&
      AddExtension(cert.get(), NID_key_usage, "critical,digitalSignature,keyCertSign") &&
      AddExtension(cert.get(), NID_ext_key_usage, "serverAuth") &&
      AddExtension(cert.get(), NID_subject_alt_name, "IP:127.0.0.1,IP:::1,DNS:localhost");
  // Signing comes last because the signature covers all fields set above. X509_sign returns the
  // signature's length, 0 on failure.
  if (!extended || X509_sign(cert.get(), key, EVP_sha256()) == 0) return nullptr;
  return cert;
}

bool WriteKey(const std::string& path, EVP_PKEY* key) {
  std::FILE* file = core::CreatePrivateFile(path);
  if (!file) return false;
  const bool written = PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
  // fclose stands first so that the file is closed even after a failed write, and its result
  // counts because buffered bytes may only fail to reach the file then.
  return std::fclose(file) == 0 && written;
}

bool WriteCertificate(const std::string& path, X509* cert) {
  std::FILE* file = core::CreatePrivateFile(path);
  if (!file) return false;
  const bool written = PEM_write_X509(file, cert) == 1;
  return std::fclose(file) == 0 && written;
}

}  // namespace

bool TestCertificate::Ensure(const std::string& folder, std::string& error) {
  std::error_code ignored;
  core::MakePrivateFolder(folder, ignored);
  certificate_path_ = (std::filesystem::path(folder) / "catalogue-cert.pem").string();
  key_path_ = (std::filesystem::path(folder) / "catalogue-key.pem").string();
  if (Usable(certificate_path_, key_path_)) return true;

  KeyPtr key(EVP_EC_gen("P-256"));
  CertPtr cert = key ? MakeCertificate(key.get()) : nullptr;
  if (!cert) {
    error = "cannot make the catalogue server's test certificate";
    return false;
  }
  // If the certificate cannot be written after the key, the two files no longer match and the next
  // Ensure makes a new pair.
  if (!WriteKey(key_path_, key.get()) || !WriteCertificate(certificate_path_, cert.get())) {
    error = "cannot write the test certificate into " + folder;
    return false;
  }
  return true;
}

}  // namespace modules
