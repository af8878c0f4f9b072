#pragma once

// The text of a workspace's cache slot: the whole document, the last server version seen and the local changes
// not yet acknowledged, so that a workspace opens without the server and keeps its offline edits across restarts.

#include "core/sync/SyncEngine.h"
#include "core/time/Clock.h"

#include <memory>
#include <string_view>

namespace velaro {

inline constexpr std::string_view kWorkspaceCacheFormat = "velaro-ws-cache";

// {format, version, pending, data}; the document is written as the data file is.
QByteArray encodeWorkspaceCache(const WorkspaceDocument& document, double version,
                                const QList<std::shared_ptr<const ChangeOp>>& pending);

// decodeCache with the clock that gives absent instants their value.
DecodedCache decodeCache(const std::optional<QByteArray>& text, const Clock& clock);

} // namespace velaro
