// The catalogue server held by connections that send nothing, send half a
// request or take every slot: it keeps serving on few threads, closes the
// idle ones after its timeout and refuses what is beyond its cap.
#include "download/CatalogueServer.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "LoopbackDownloads.h"
#include "download/SongCatalogue.h"

namespace {

namespace fs = std::filesystem;
using modules::CatalogueServer;
using modules::SongCatalogue;

// "后来" at 128 kbps: 480,000 bytes.
constexpr const char* kResource = "music_1002_2.mp3";

int PortOf(const std::string& url) { return std::stoi(url.substr(url.rfind(':') + 1)); }

int ThreadCount() {
  int count = 0;
  for ([[maybe_unused]] const auto& task : fs::directory_iterator("/proc/self/task")) ++count;
  return count;
}

// A blocking connection whose reads give up after a few seconds.
class Client {
 public:
  explicit Client(int port) : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
    timeval wait{5, 0};
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
  }
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;
  ~Client() { close(fd_); }

  bool connected() const { return connected_; }
  void Send(const std::string& text) {
    EXPECT_EQ(send(fd_, text.data(), text.size(), 0), static_cast<ssize_t>(text.size()));
  }
  // What arrives until the server closes (true) or the read gives up.
  bool ReadToEnd(std::string& received) {
    char block[65536];
    for (;;) {
      const ssize_t count = recv(fd_, block, sizeof(block), 0);
      if (count == 0) return true;
      if (count < 0) return errno == ECONNRESET;
      received.append(block, static_cast<size_t>(count));
    }
  }
  // Some bytes of the answer, at least `count`.
  std::string ReadSome(std::size_t count) {
    std::string received;
    char block[4096];
    while (received.size() < count) {
      const ssize_t got = recv(fd_, block, sizeof(block), 0);
      if (got <= 0) break;
      received.append(block, static_cast<size_t>(got));
    }
    return received;
  }

 private:
  int fd_;
  bool connected_ = false;
};

std::string GetRequest(const std::string& resource) {
  return "GET /songs/" + resource + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
}

// The body of a whole download, "" when it did not complete.
std::string Download(int port) {
  Client client(port);
  client.Send(GetRequest(kResource));
  std::string answer;
  if (!client.ReadToEnd(answer)) return "";
  const std::size_t body = answer.find("\r\n\r\n");
  if (answer.rfind("HTTP/1.1 200", 0) != 0 || body == std::string::npos) return "";
  return answer.substr(body + 4);
}

class CatalogueServerTest : public testing::Test {
 protected:
  CatalogueServerTest() {
    std::string pattern = (fs::temp_directory_path() / "catalogue-test-XXXXXX").string();
    folder_ = std::string(mkdtemp(pattern.data())) + "/";
    server_ = std::make_unique<CatalogueServer>(SongCatalogue::Shipped(), folder_ + "served/",
                                                folder_ + "certificate/");
  }
  ~CatalogueServerTest() override {
    server_->Stop();
    fs::remove_all(folder_);
  }

  void Start() {
    std::string error;
    ASSERT_TRUE(server_->Start(error)) << error;
    port_ = PortOf(server_->http_url());
  }
  // A whole download over HTTP gives the served file.
  bool DownloadsWhole() {
    const std::string body = Download(port_);
    return body.size() == 480000u &&
           body == LoopbackDownloads::ReadFile(server_->FilePath(kResource));
  }

  std::string folder_;
  std::unique_ptr<CatalogueServer> server_;
  int port_ = 0;
};

TEST_F(CatalogueServerTest, TwoHundredIdleConnectionsNeitherBlockADownloadNorHoldThreads) {
  Start();
  const int threads = ThreadCount();
  std::vector<std::unique_ptr<Client>> idle;
  for (int i = 0; i < 200; ++i) {
    idle.push_back(std::make_unique<Client>(i % 2 ? port_ : PortOf(server_->https_url())));
    ASSERT_TRUE(idle.back()->connected());
  }
  // Accepted after the idle ones, so they have all been taken by then.
  EXPECT_TRUE(DownloadsWhole()) << "a download completes";
  EXPECT_LE(ThreadCount(), threads + 2) << "idle connections hold no thread";
}

TEST_F(CatalogueServerTest, AConnectionIdleOrSlowPastItsTimeoutIsClosed) {
  server_->SetTimeouts(std::chrono::milliseconds(200), std::chrono::milliseconds(200));
  Start();
  for (const std::string sent : {"", "GET /songs/music_1002_2.mp3 HTTP/1.1\r\nHost: 12"}) {
    SCOPED_TRACE(sent);
    Client client(port_);
    if (!sent.empty()) client.Send(sent);
    std::string received;
    EXPECT_TRUE(client.ReadToEnd(received)) << "closed by the server, well before 5 s";
    EXPECT_TRUE(received.empty()) << received.size() << " bytes answered";
  }
  EXPECT_TRUE(DownloadsWhole()) << "the server serves on";
}

TEST_F(CatalogueServerTest, ConnectionsBeyondTheCapAreClosedAndServedAgainOnceOthersEnd) {
  server_->SetConnectionCap(2);
  // Slow enough that the two replies are still under way.
  server_->SetSpeedLimit(20000);
  Start();
  {
    std::vector<std::unique_ptr<Client>> busy;
    for (int i = 0; i < 2; ++i) {
      busy.push_back(std::make_unique<Client>(port_));
      busy.back()->Send(GetRequest(kResource));
      EXPECT_EQ(busy.back()->ReadSome(12).substr(0, 12), "HTTP/1.1 200");
    }
    for (int i = 0; i < 3; ++i) {
      Client refused(port_);
      refused.Send(GetRequest(kResource));
      std::string received;
      EXPECT_TRUE(refused.ReadToEnd(received));
      EXPECT_TRUE(received.empty()) << "closed at once, not answered: " << received.size();
    }
  }
  server_->SetSpeedLimit(0);
  // The server sees the two go at its next block; until then it refuses.
  bool served = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!served && std::chrono::steady_clock::now() < deadline) served = DownloadsWhole();
  EXPECT_TRUE(served);
}

}  // namespace
