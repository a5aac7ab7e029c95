#pragma once
#include <QString>

// The state of a check or of a status dot.
enum class CheckState { ok, warn, idle, info };

// One line of the checks list on the about tab.
struct CheckItem {
    QString id;
    QString label;
    QString note;
    CheckState state = CheckState::idle;
};
