#pragma once

// Skips the current test when the machine lacks something it needs (a program, a device, a database server).
// CTest shows such a test as skipped, not passed (its SKIP_REGULAR_EXPRESSION matches the message). Where every
// such thing is installed — scripts/test, and so CI, set VELARO_TEST_EVERYTHING — the lack is a failure instead,
// so a run that claims to have tested something never skipped it.

#include <QString>
#include <QtTest>

#define VELARO_SKIP_WITHOUT(what)                                                                                      \
    do {                                                                                                               \
        const QString velaroLack = QStringLiteral("environment lacks: ") + (what);                                    \
        if (qEnvironmentVariableIsSet("VELARO_TEST_EVERYTHING"))                                                      \
            QFAIL(qPrintable(velaroLack));                                                                             \
        QSKIP(qPrintable(velaroLack));                                                                                 \
    } while (false)
