#pragma once

#include "server/storage/Records.h"

#include <QString>

namespace velaro::server {

// The signed-in user of a request and the session its token belongs to.
struct Caller {
    UserRecord user;
    QString sessionId;
};

} // namespace velaro::server
