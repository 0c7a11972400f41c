#pragma once

#include <chrono>

namespace tavo::toolbox::TransportLimits {

// Bounds that keep a broken or hostile printer from holding a job. Each is a setting read from the
// environment when it is used, with the product's default; the protocol's own waits (silence, readiness
// retries, restart) are not among them.

// How long the reply to one command may take to be read, retries and "read more" included:
// TAVO_REPLY_DEADLINE_MS, default 30000, scaled by tavo::Timing, never below 1 s.
std::chrono::milliseconds ReplyDeadline();

// How long a send may make no progress at all: TAVO_SEND_TIMEOUT_MS, default 30000, scaled, never below 1 s.
std::chrono::milliseconds SendStallTimeout();

// How long a TCP connect may take: TAVO_CONNECT_TIMEOUT_MS, default 21000 (about what the original
// platform's SYN retries give; Linux alone waits about 127 s).
std::chrono::milliseconds ConnectTimeout();

} // namespace tavo::toolbox::TransportLimits
