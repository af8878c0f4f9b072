#pragma once

#include "core/document/Board.h"
#include "core/time/Clock.h"

#include <QStringView>

#include <functional>
#include <span>

namespace velaro {

// What a template builds: columns, tags, properties, card templates, views and the scrum switch.
struct BoardTemplateContents;

// A template of the new-board dialog, offered in table order; the first is the default.
struct BoardTemplate {
    QStringView id;
    QStringView name;
    QStringView icon;
    QStringView description;
    QStringView origin; // `velaro` for our own templates, `classic` for those adapted from a classic catalogue
    const BoardTemplateContents* contents;
};

std::span<const BoardTemplate> boardTemplates();
// Null for an id that is not a template.
const BoardTemplate* boardTemplate(QStringView id);

// A new saved view with every setting at its default for the type; `overrides` runs last and may change anything.
BoardView newView(const QString& type, const QString& name, const std::function<void(BoardView&)>& overrides = {},
                  const Clock& clock = systemClock());

// A complete new board record (not yet in any document) built from the template, every nested record with a fresh
// id. An unknown template id builds the default template. `overrides` runs last and may change anything.
Board boardFromTemplate(const QString& templateId, const std::function<void(Board&)>& overrides = {},
                        const Clock& clock = systemClock());

} // namespace velaro
