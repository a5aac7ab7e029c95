#pragma once
#include "model/Model.h"
#include "standin/Mailbox.h"

// A folder of the stand-in's mailbox as the export choice lists it under the account `acc`.
inline ExportItem exportItemOf(const Mailbox::Folder& f, const QString& acc) {
    ExportItem item;
    item.id = "XF" + f.id;
    item.acc = acc;
    item.fid = f.id;
    item.kind = f.path.front() == Mailbox::kSent ? "sent" : "recv";
    item.rel = acc + u'/' + f.pathText();
    return item;
}
