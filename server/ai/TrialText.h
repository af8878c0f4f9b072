#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace velaro::server {

// Small text tools of the trial assistant.

// A member as trimmed text; empty when absent or not text.
QString textOf(const QJsonObject& object, const char* key);
// The objects of an array member, in order; other entries are skipped.
QList<QJsonObject> objectsOf(const QJsonObject& object, const char* key);
// "Anna", "Anna e Marco", "Anna, Marco e Sara".
QString joinItalian(const QStringList& items);
// The first letter in upper case.
QString capitalized(const QString& text);
// "1 card bloccata", "2 card bloccate": `one` when n is 1, else `many`, after the number.
QString counted(qsizetype n, const QString& one, const QString& many);
// The first word of a name.
QString firstName(const QString& name);
// Sentences of a text, trimmed, split after . ! ? and at line breaks.
QStringList sentencesOf(const QString& text);
// Whether the folded text holds any of the folded markers.
bool containsAny(const QString& foldedText, const QStringList& markers);
// Whether the folded text holds the folded word as a whole word.
bool containsWord(const QString& foldedText, const QString& foldedWord);
// Weight of a priority key: urgent 4, high 3, medium 2, low 1, anything else 0.
int priorityWeight(const QString& priority);

} // namespace velaro::server
