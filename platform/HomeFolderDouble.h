#pragma once
#include "platform/HomeFolder.h"

namespace platform {

// A home folder for tests, installed for the double's lifetime.
class HomeFolderDouble final : public HomeFolder {
public:
    explicit HomeFolderDouble(QString path) : path_(std::move(path)) { HomeFolderSeam::set(this); }
    ~HomeFolderDouble() override { HomeFolderSeam::set(nullptr); }
    QString path() const override { return path_; }

private:
    QString path_;
};

} // namespace platform
