#pragma once

#include "server/http/ServerConfig.h"

// `tabletide-server settings get|set FILE`: reads or replaces the remote settings document of a
// running server with the operator's admin token. Returns the process exit code.
int RunSettingsCommand(const ServerConfig& config);
