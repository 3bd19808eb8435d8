#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

// The real tabletide-server as a child process on a loopback port, for tests: started with a
// data folder and extra flags, stopped with SIGTERM (a clean stop) or SIGKILL (a crash), and
// started again on the same data.
class ServerProcess {
 public:
  ServerProcess(std::filesystem::path dataFolder, std::vector<std::string> flags = {});
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // Starts the server and waits until it listens; false when it did not come up.
  bool Start();
  // Sends SIGTERM and waits; the exit status (0 after a clean stop).
  int Stop();
  // Kills the server at once with SIGKILL, as a crash would.
  void Kill();
  // True while the process runs.
  bool running() const { return pid_ > 0; }
  int port() const { return port_; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // The server's log (its standard error) so far.
  std::string log() const;

  // Runs the server binary with arguments to completion; its exit status. Output goes to out.
  static int RunCommand(const std::vector<std::string>& arguments, std::string* out,
                        const std::vector<std::string>& environment = {});

 private:
  std::filesystem::path dataFolder_;
  std::vector<std::string> flags_;
  pid_t pid_ = -1;
  int port_ = 0;
};

// The PostgreSQL address of the test fixture, empty when the test runs without it.
std::string FixturePostgresAddress();
