/*
 * Both functions forward to the model's formatter and keep no state.
 */
#include "ui/kit/DateTexts.h"

#include "model/Fmt.h"

QString DateTexts::when(const QString& stamp) {
    return Fmt::when(stamp);
}

QString DateTexts::stamp(const QString& stamp) {
    return Fmt::stamp(stamp);
}
