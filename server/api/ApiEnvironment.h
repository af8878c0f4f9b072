/*
 * Bundles references to the server's shared parts, so that a handler needs a single parameter. It
 * owns nothing: each reference is bound at construction, cannot be rebound, and its target must
 * outlive the struct.
 */
#pragma once

#include "core/time/Clock.h"
#include "server/auth/LoginThrottle.h"
#include "server/auth/PasswordHasher.h"
#include "server/auth/Sessions.h"
#include "server/config/ServerConfig.h"
#include "server/monitor/Metrics.h"
#include "server/storage/Storage.h"
#include "server/sync/WorkspaceEvents.h"

namespace velaro::server {

// What the handlers share, owned by the Server.
struct ApiEnvironment {
    const ServerConfig& config;
    const Clock& clock;
    Storage& storage;
    Sessions& sessions;
    PasswordHasher& hasher;
    RateLimits& limits;
    LoginThrottle& throttle;
    WorkspaceEvents& events;
    Metrics& metrics;
};

} // namespace velaro::server
