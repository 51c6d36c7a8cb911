// A channel: one tab page of the host's main window, provided by a plug-in.
#pragma once

#include <string>

class IChannel {
 public:
  virtual void Activate() = 0;
  virtual void Deactivate() = 0;
  virtual bool IsEnabled() = 0;
  virtual void Refresh() = 0;
  virtual int ReservedQueryA() { return 0; }
  virtual int ReservedQueryB() { return 0; }
  virtual int GetChannelId() = 0;
  virtual std::string GetTitle() = 0;
  virtual std::string GetName() = 0;
  virtual ~IChannel() = default;
};

// The module's exported entries.
extern "C" {
IChannel* JxDllInit();
void JxDllExit();
}
