#pragma once
#include <QDateTime>
#include <QString>

// Names of an export's staging folder.
namespace StagingName {

// "Dovane-Export_" + the local minute "yyyy-MM-dd_HHmm", then "_" + the cleaned label when
// there is one.
QString base(const QDateTime& when, const QString& label);

// `name`, or `name` + "_2", "_3", ... when `staging` (ending with "/") already holds a folder of
// that name, its ".zip" or its ".quarantine.noindex" sibling: two exports started within one
// minute must never share a staging folder.
QString unused(const QString& name, const QString& staging);

// Whether `root` (with or without its final "/") is a folder itself, not a link to one: a
// linked staging folder would send the messages, the manifests and every removal elsewhere.
bool isOwnFolder(const QString& root);

} // namespace StagingName
