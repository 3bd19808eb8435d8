#pragma once

#include <string>

#include "server/http/ServerConfig.h"

// The operator's admin token: the file --admin-token-file names, else TABLETIDE_ADMIN_TOKEN,
// without trailing white space; empty when neither gives one. False and why when the file
// cannot be read.
bool ReadOperatorToken(const ServerConfig& config, std::string* token, std::string* error);
