#pragma once

#include "core/document/WorkspaceDocument.h"
#include "core/palette/PaletteItem.h"

#include <QHash>

#include <memory>

namespace velaro {

// The modifier written in shortcut hints: "⌘" when the platform string names a Mac, iPhone or iPad, else "Ctrl".
QString modifierLabel(const QString& platform);

// The fixed actions and pages, in their order, with hints written with the modifier label.
QList<PaletteItem> fixedPaletteItems(const QString& modifier);

// The theme the theme item sets: `light` when the window is dark now (the theme is `dark`, or no explicit theme
// is set and the system prefers a dark appearance), else `dark`.
QString nextTheme(const QString& theme, bool systemPrefersDark);

// A candidate's score for a query: the larger of 2 × fuzzyScore on the label and, when it has a body,
// 0.6 × fuzzyScore on the body.
double paletteScore(const QString& query, const PaletteItem& item);

// What a candidate is matched on; made once per record.
struct PaletteSearchText;

// The palette's candidates for one document, kept between keystrokes and between edits. The candidate of each record
// (folded label, folded plain text of a card description or note content, and a digest of the characters and short runs
// in it) are made once and reused for every record that did not change, so that a keystroke neither converts nor folds
// the workspace's HTML again. While scoring, the best 40 so far set a floor, and a text is read only as far as it
// can still lift its candidate above that floor; the results are those of paletteScore on every candidate.
class PaletteCatalog {
public:
    static constexpr double kLabelWeight = 2.0;
    static constexpr double kBodyWeight = 0.6;
    static constexpr double kMinScore = 20;
    static constexpr int kMaxResults = 40;
    static constexpr int kRecentCards = 5;

    explicit PaletteCatalog(const QString& modifier);

    void setDocument(const WorkspaceDocument& doc);

    // For an empty query: the first five fixed items, the recent cards, the other fixed items. For a query: the
    // candidates scoring above 20, best first (ties in candidate order), at most 40, and the question item for a
    // query of 3 characters or more.
    QList<PaletteItem> items(const QString& query) const;

    // Every candidate of a query, in candidate order, with its body: what items() scores.
    QList<PaletteItem> candidates() const;

private:
    struct Candidate {
        PaletteItem item; // without body
        QString bodyHtml; // the body before conversion to plain text
        std::shared_ptr<const PaletteSearchText> text;
        quint64 labelCharacters = 0; // the label's characters as 64 bits, to pass over labels without their text
    };

    static Candidate candidate(PaletteItem item, const QString& bodyHtml,
                               std::shared_ptr<const PaletteSearchText> text);
    QList<PaletteItem> recentCardItems() const;
    PaletteItem withBody(const Candidate& candidate) const;

    QList<Candidate> m_fixed;
    WorkspaceDocument m_doc;
    bool m_hasDocument = false;
    QHash<QString, Ptr<Board>> m_boards;
    QList<Candidate> m_records; // after the fixed items
    // Candidates by record (or initiative), each entry keeping its record alive so that no other record can take its
    // address; `context` is what else the candidate was made from (a card's board, an initiative's roadmap).
    struct CachedCandidate {
        std::shared_ptr<const void> owner;
        const void* context = nullptr;
        Candidate candidate;
    };
    QHash<const void*, CachedCandidate> m_cache;
};

// The items of the palette for a document and a query, without keeping a catalog.
QList<PaletteItem> paletteItems(const WorkspaceDocument& doc, const QString& query, const QString& modifier);

} // namespace velaro
