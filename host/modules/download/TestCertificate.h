// The catalogue server's TLS identity: a self-signed certificate for the
// loopback addresses and its key, made with OpenSSL the first time a data
// folder is used and kept there (the key readable by the owner only). The
// download engine trusts exactly this certificate.
#pragma once

#include <string>

namespace modules {

class TestCertificate {
 public:
  // Reuses the pair in `folder` while it loads and is valid; makes a new one
  // otherwise. False, with `error`, when neither works.
  bool Ensure(const std::string& folder, std::string& error);

  const std::string& certificate_path() const { return certificate_path_; }
  const std::string& key_path() const { return key_path_; }

 private:
  std::string certificate_path_;
  std::string key_path_;
};

}  // namespace modules
