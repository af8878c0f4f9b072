// The quick entry's token reader on any line, against lists whose names share prefixes and accents.

#include "core/todos/QuickTodo.h"

#include <cstdint>

using namespace velaro;

namespace {

// Each id is "tl-" followed by the name, so the ids are distinct as long as the names are; the
// nameless list gets the bare id "tl-".
RecordList<TodoList> lists() {
    RecordList<TodoList> lists;
    for (const char* name : {"Personale", "Pers", "Lavoro", "Città", ""}) {
        TodoList list;
        list.id = QStringLiteral("tl-") + QString::fromUtf8(name);
        list.name = QString::fromUtf8(name);
        lists.append(std::make_shared<const TodoList>(std::move(list)));
    }
    return lists;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Fixed clock and lists, built once and shared by the runs, so a line that fails gives the
    // same reading when replayed.
    static const ManualClock clock(1799049600000);
    static const RecordList<TodoList> known = lists();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const ParsedQuickTodo parsed = parseQuickTodo(text, known, clock);
    static_cast<void>(quickTodoFields(parsed, QuickTodoTarget{}, clock));
    return 0;
}
