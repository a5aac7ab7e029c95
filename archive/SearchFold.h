#pragma once
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>
#include <utility>

// Text folded so that a plain search ignores letter case and diacritics (cafe finds Café and
// CAFE), with, for every folded unit, where its character lies in the original text: hits are
// found in the folded text and marked in the original.
class SearchFold {
public:
    SearchFold() = default;
    explicit SearchFold(QStringView text) { assign(text); }

    // Folds `text` in place of the previous one, reusing the buffers.
    void assign(QStringView text);

    const QString& folded() const { return folded_; }

    // The range [start, end) of the original text behind the folded range [from, to); none when
    // the folded range begins or ends inside the folding of one character (it would split it).
    // Marks that fold to nothing after the last character belong to the range.
    std::optional<std::pair<qsizetype, qsizetype>> original(qsizetype from, qsizetype to) const;

    // A search term folded the same way.
    static QString fold(QStringView term);

private:
    QString folded_;
    QList<qsizetype> source_; // per folded unit: where its character starts in the original
    qsizetype length_ = 0;    // of the original
};
