// An observer message against a direct virtual call, side by side.
//
// One progress message (`OnTaskProgress`: list name, row, progress, speed,
// size) reaches 1, 10 or 100 observers. The direct side calls each
// observer's callback itself; the dispatched side sends it with the typed
// sender, so the argument list is built, the message manager finds the
// observers and each dispatcher reads the arguments and calls the same
// callback. Each observer does what the downloading list does first: it
// checks that the list name is its own and stores the row's figures. Both
// sides run as interleaved pairs of the scenario table, a batch of messages
// per run (goal: at most 3 times the direct calls).
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "ChecksumCanvas.h"
#include "IDownloadDataObserver.h"
#include "ScenarioTable.h"
#include "core/HostServices.h"
#include "core/MessageManager.h"

namespace {

constexpr int kBatch = 64;

class ProgressObserver : public IDownloadDataObserver {
 public:
  // IDownloadDataObserver:
  void OnTaskProgress(const std::string& list, int row, int progress, int speed,
                      int size) override {
    if (list != list_) return;
    Row& target = rows_[static_cast<size_t>(row) % rows_.size()];
    target.progress = progress;
    target.speed = speed;
    target.size = size;
  }

  int progress_of(int row) const { return rows_[static_cast<size_t>(row) % rows_.size()].progress; }

 private:
  struct Row {
    int progress = 0;
    int speed = 0;
    int size = 0;
  };
  const std::string list_ = "正在下载";
  std::array<Row, 16> rows_{};
};

class DispatchScenario {
 public:
  explicit DispatchScenario(int observers) {
    core::InstallHostServices(nullptr, &manager_, nullptr);
    for (int i = 0; i < observers; ++i) {
      observers_.push_back(std::make_unique<ProgressObserver>());
      direct_.push_back(observers_.back().get());
      manager_.RegisterObserver("moddownloadobserver", observers_.back().get(), 2);
    }
  }
  DispatchScenario(const DispatchScenario&) = delete;
  DispatchScenario& operator=(const DispatchScenario&) = delete;
  ~DispatchScenario() {
    for (auto& observer : observers_) {
      manager_.UnregisterObserver("moddownloadobserver", observer.get());
    }
    core::RemoveHostServices();
  }

  void SendDirect(int row) {
    for (IDownloadDataObserver* observer : direct_) {
      observer->OnTaskProgress(list_, row, row + 1, row + 2, row + 3);
    }
  }

  void SendDispatched(int row) {
    download_events::TaskProgress(list_, row, row + 1, row + 2, row + 3);
  }

  int last_progress() const { return observers_.back()->progress_of(kBatch - 1); }

 private:
  const std::string list_ = "正在下载";
  CMessageManager manager_;
  std::vector<std::unique_ptr<ProgressObserver>> observers_;
  std::vector<IDownloadDataObserver*> direct_;
};

const ScenarioRegistration kDispatch("dispatch", [](ScenarioTable& table) {
  for (int observers : {1, 10, 100}) {
    DispatchScenario scenario(observers);
    table.AddPaired("Observer dispatch, " + std::to_string(observers) +
                        " observer(s), argument building included",
                    AtMost(3.0),
                    {"typed send",
                     [&] {
                       for (int row = 0; row < kBatch; ++row) scenario.SendDispatched(row);
                       benchmark_sink += scenario.last_progress();
                     }},
                    {"direct virtual calls", [&] {
                       for (int row = 0; row < kBatch; ++row) scenario.SendDirect(row);
                       benchmark_sink += scenario.last_progress();
                     }});
  }
});

}  // namespace
