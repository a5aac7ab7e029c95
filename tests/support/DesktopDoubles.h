#pragma once
// What a program running the real model outside the tests' own process replaces, so it never
// touches the real desktop, service manager, system bus or volumes: each double is installed
// for the lifetime of this object.
#include "platform/AccessibilityDouble.h"
#include "platform/HomeFolderDouble.h"
#include "platform/KeepAwakeDouble.h"
#include "platform/NotificationsDouble.h"
#include "platform/PowerEventsDouble.h"
#include "platform/ServiceManagerDouble.h"
#include "platform/VolumeFactsDouble.h"

struct DesktopDoubles {
    explicit DesktopDoubles(const QString& realHome) : home(realHome) {}

    platform::HomeFolderDouble home;
    platform::ServiceManagerDouble services;
    platform::NotificationsDouble notifications;
    platform::AccessibilityDouble accessibility;
    platform::KeepAwakeDouble awake;
    platform::PowerEventsDouble power;
    platform::VolumeFactsDouble volumes;
};
