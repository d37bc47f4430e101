#pragma once
// The web host, the only host of the browser build (built with emscripten).
#include <memory>
#include <string>

#include "machine/host.h"

namespace machine {

// Draws into the page's canvas and reads the keys and pointer events that
// the page's script forwards (see web_host.cpp).
std::unique_ptr<Host> MakeWebHost(const std::string& programName, std::string& error);

}  // namespace machine
