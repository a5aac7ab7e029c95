#pragma once
#include "ui/illustrations/ExportFlowView.h"
#include "ui/illustrations/LayerIllustrationItem.h"

// The export illustration for a destination kind ("icloud", "cloud", "network", "external",
// "documents"; anything else is "custom").
class ExportFlowItem : public LayerIllustrationItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY kindChanged)
public:
    explicit ExportFlowItem(QQuickItem* parent = nullptr);

    QString kind() const { return kind_; }
    void setKind(const QString& kind);

    static DestKind kindNamed(const QString& name);

signals:
    void kindChanged();

protected:
    void componentComplete() override;

private:
    ExportFlowView& flow() { return static_cast<ExportFlowView&>(view()); }
    QString kind_ = QStringLiteral("custom");
};
