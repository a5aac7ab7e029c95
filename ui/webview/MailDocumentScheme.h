#pragma once
#include <QByteArray>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

// Serves one document at a time, under its address, as UTF-8 HTML: the type fixes the encoding
// whatever the document declares. Any other address of the scheme is not found.
class MailDocumentScheme final : public QWebEngineUrlSchemeHandler {
public:
    explicit MailDocumentScheme(QObject* parent);

    // Serves `document` under `address` in place of the one before.
    void serve(QUrl address, QByteArray document);
    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    QUrl address_;
    QByteArray document_;
};
