// tabletide-server: the game's backend (accounts, documents and the other modules) in one
// process. Run with --help for the options.
#include <signal.h>
#include <sys/resource.h>

#include <iostream>
#include <memory>

#include "common/Log.h"
#include "server/accounts/AccountsModule.h"
#include "server/analytics/AnalyticsModule.h"
#include "server/app/AccountsCommand.h"
#include "server/app/ServerApp.h"
#include "server/app/SettingsCommand.h"
#include "server/documents/DocumentsModule.h"
#include "server/rooms/module/RoomsModule.h"

int main(int argc, char** argv) {
  ServerConfig config;
  std::string error;
  if (!config.ParseCommandLine(argc, argv, &error)) {
    std::cerr << "tabletide-server: " << error << "\n";
    return 2;
  }
  if (!config.positional().empty() && config.positional()[0] == "settings") {
    return RunSettingsCommand(config);
  }
  if (!config.positional().empty() && config.positional()[0] == "accounts") {
    return RunAccountsCommand(config);
  }

  ServerApp app(config);
  // The modules, in start order. Each one is a line here.
  app.AddModule(std::make_unique<AccountsModule>());
  app.AddModule(std::make_unique<DocumentsModule>());
  app.AddModule(std::make_unique<AnalyticsModule>());
  app.AddModule(std::make_unique<RoomsModule>());

  if (config.GetBool("help", false)) {
    std::cout << app.Help();
    return 0;
  }
  if (!config.positional().empty()) {
    std::cerr << "tabletide-server: unknown command " << config.positional()[0] << "\n";
    return 2;
  }

  // SIGTERM and SIGINT are taken by this thread alone; every thread started later inherits the
  // blocked mask, so the signal reaches sigwait below.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  // Every connection is a descriptor: take all the open files the system lets this process have.
  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
    files.rlim_cur = files.rlim_max;
    if (setrlimit(RLIMIT_NOFILE, &files) != 0)
      Log::Warning("server: cannot raise the open-file limit");
  }

  if (!app.Start()) return 1;
  int received = 0;
  sigwait(&stopSignals, &received);
  Log::Info(std::string("server: stopping on ") + (received == SIGTERM ? "SIGTERM" : "SIGINT"));
  app.Stop();
  Log::Info("server: stopped");
  return 0;
}
