/*
 * Forks and execs the tabletide-server binary, either as a long-lived child that a ServerProcess
 * owns or as a one-off command whose output is collected through a pipe. Start learns the port the
 * server chose from a file in the data folder, and log() reads back the file the child's output
 * went to. A positive pid_ means a child not yet reaped: Stop and Kill reap it and reset pid_ to
 * -1, after which Start may run again on the same folder.
 */
#include "ServerProcess.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#ifndef TT_SERVER_BINARY
#error "TT_SERVER_BINARY must name the tabletide-server program"
#endif

namespace {

// The pointers refer into words, which must outlive the result unchanged; execv needs the closing
// null.
std::vector<char*> Pointers(std::vector<std::string>& words) {
  std::vector<char*> pointers;
  for (std::string& word : words) pointers.push_back(word.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

ServerProcess::ServerProcess(std::filesystem::path dataFolder, std::vector<std::string> flags)
    : dataFolder_(std::move(dataFolder)), flags_(std::move(flags)) {}

ServerProcess::~ServerProcess() {
  if (pid_ > 0) Kill();
}

bool ServerProcess::Start() {
  std::filesystem::create_directories(dataFolder_);
  std::filesystem::path portFile = dataFolder_ / "port";
  // A port file left by an earlier run would otherwise be read as this run's port.
  std::filesystem::remove(portFile);
  std::vector<std::string> words = {
      TT_SERVER_BINARY,     "--port",          "0",
      "--port-file",        portFile.string(), "--data-dir",
      dataFolder_.string(), "--modules",       "accounts,documents,analytics"};
  words.insert(words.end(), flags_.begin(), flags_.end());
  std::string logPath = (dataFolder_ / "server.log").string();
  pid_ = ::fork();
  if (pid_ == 0) {
    // Append mode keeps the log of earlier runs when a test restarts the server on the same
    // folder.
    FILE* log = std::fopen(logPath.c_str(), "a");
    if (log) {
      ::dup2(fileno(log), STDERR_FILENO);
      ::dup2(fileno(log), STDOUT_FILENO);
    }
    auto argv = Pointers(words);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end) {
    std::ifstream in(portFile);
    if (in >> port_ && port_ > 0) return true;
    int status = 0;
    // A child that exits early ends the wait at once, and is reaped here.
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  Kill();
  return false;
}

int ServerProcess::Stop() {
  if (pid_ <= 0) return -1;
  ::kill(pid_, SIGTERM);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
  // Death by a signal gives 128 plus its number, so SIGKILL (9) gives 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void ServerProcess::Kill() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
}

std::string ServerProcess::log() const {
  std::ifstream in(dataFolder_ / "server.log");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

int ServerProcess::RunCommand(const std::vector<std::string>& arguments, std::string* out,
                              const std::vector<std::string>& environment) {
  int pipes[2];
  if (::pipe(pipes) != 0) return -1;
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(pipes[1], STDOUT_FILENO);
    ::dup2(pipes[1], STDERR_FILENO);
    ::close(pipes[0]);
    // putenv keeps the pointer, so the strings must live until execv; being in the child, this
    // leaves the test's own environment alone.
    for (const std::string& setting : environment) ::putenv(const_cast<char*>(setting.c_str()));
    std::vector<std::string> words = {TT_SERVER_BINARY};
    words.insert(words.end(), arguments.begin(), arguments.end());
    auto argv = Pointers(words);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(pipes[1]);
  char buffer[4096];
  ssize_t got;
  // Drained before waitpid, since a child blocked on a full pipe would never exit; a null out
  // discards the text.
  while ((got = ::read(pipes[0], buffer, sizeof buffer)) > 0) {
    if (out) out->append(buffer, static_cast<size_t>(got));
  }
  ::close(pipes[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string FixturePostgresAddress() {
  const char* file = std::getenv("TT_POSTGRES_URL_FILE");
  if (!file) return "";
  std::ifstream in(file);
  std::string url;
  std::getline(in, url);
  return url;
}
