#pragma once
#include <QByteArray>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

// Serves one document, under one address, as UTF-8 HTML: the type fixes the encoding whatever
// the document declares. Any other address of the scheme is not found.
class MailDocumentScheme final : public QWebEngineUrlSchemeHandler {
public:
    MailDocumentScheme(QUrl address, QByteArray document, QObject* parent);

    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    QUrl address_;
    QByteArray document_;
};
