#pragma once
#include "model/Model.h"

// The account types of the last scan, as the free-space controller takes them.
inline CleanupModel::AccountMap scanAccounts(const Model& m) {
    const auto& types = m.scan()->accountTypes();
    CleanupModel::AccountMap out;
    for (auto it = types.cbegin(); it != types.cend(); ++it)
        out.insert(it.key(), it.value());
    return out;
}
