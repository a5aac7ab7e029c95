/*
 * Carries the numbers, paths and flags of a finished export as a plain value, whose fields are
 * open to Qt's property system and start out as not ok with nothing counted.
 */
#pragma once
#include <QObject>
#include <QString>

// The outcome of finishing an export.
struct ExportResult {
    // A gadget can be copied but has no signals; a property reads and writes the field named after
    // MEMBER, so renaming a field means changing it there too.
    Q_GADGET
    Q_PROPERTY(bool ok MEMBER ok)
    Q_PROPERTY(bool partial MEMBER partial)
    Q_PROPERTY(int files MEMBER files)
    Q_PROPERTY(qint64 bytes MEMBER bytes)
    Q_PROPERTY(int engineErrors MEMBER engineErrors)
    Q_PROPERTY(int invalid MEMBER invalid)
    Q_PROPERTY(QString dest MEMBER dest)
    Q_PROPERTY(QString keptPath MEMBER keptPath)
    Q_PROPERTY(QString detail MEMBER detail)
    Q_PROPERTY(QString errorKey MEMBER errorKey)
    Q_PROPERTY(bool limited MEMBER limited)
    Q_PROPERTY(int skipped MEMBER skipped)
    Q_PROPERTY(int partialDownloads MEMBER partialDownloads)
    Q_PROPERTY(int unaccounted MEMBER unaccounted)
    Q_PROPERTY(int abortCode MEMBER abortCode)
    Q_PROPERTY(int scopeTotal MEMBER scopeTotal)
    Q_PROPERTY(bool notInHistory MEMBER notInHistory)

public:
    bool ok = false;
    bool partial = false;
    int files = 0;
    qint64 bytes = 0;
    int engineErrors = 0;
    int invalid = 0;
    QString dest;
    QString keptPath;
    QString detail;
    QString errorKey; // text key of the failure; empty when it did not fail
    bool limited = false;
    int skipped = 0;
    int partialDownloads = 0;
    int unaccounted = 0;
    int abortCode = 0;
    int scopeTotal = 0;
    bool notInHistory = false; // recorded, but its history line could not be written

    // Compares field by field; a field added above joins by itself, though it needs its own
    // Q_PROPERTY to be seen by name.
    bool operator==(const ExportResult&) const = default;
};
