#pragma once
#include <QString>
#include <QStringList>

// "accounts" PATH: the account names, one a line, into PATH.
QString accountsMode(const QStringList& arguments);
// "account-types" PATH: one line per account into PATH: name TAB type [TAB server].
QString accountTypesMode(const QStringList& arguments);
