#pragma once

#include "server/http/ServerConfig.h"

// `tabletide-server accounts revoke-tokens USER-ID`: revokes every token of an account on a
// running server with the operator's admin token (a lost or stolen phone: every device must
// sign in again). Returns the process exit code.
int RunAccountsCommand(const ServerConfig& config);
