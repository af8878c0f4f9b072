#pragma once

#include <QString>
#include <QStringList>

namespace velaro {

enum class HtmlListKind { Bullets, OpenTasks };

// A list in the editor's stored form, one paragraph per item, every text escaped: a bullet list, or a task list
// of unchecked items.
QString escapedHtmlList(const QStringList& texts, HtmlListKind kind);

} // namespace velaro
