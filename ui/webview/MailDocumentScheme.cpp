/*
 * Answers requests of a custom URL scheme from one document held in memory. serve() replaces the
 * address and bytes together, and requestStarted() compares each request with them.
 */
#include "ui/webview/MailDocumentScheme.h"

#include <QBuffer>
#include <QWebEngineUrlRequestJob>

MailDocumentScheme::MailDocumentScheme(QObject* parent) : QWebEngineUrlSchemeHandler(parent) {}

void MailDocumentScheme::serve(QUrl address, QByteArray document) {
    address_ = std::move(address);
    document_ = std::move(document);
}

void MailDocumentScheme::requestStarted(QWebEngineUrlRequestJob* job) {
    // The empty-address test refuses everything until serve() has given an address.
    if (address_.isEmpty() || job->requestUrl() != address_ || job->requestMethod() != "GET") {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // The buffer shares the document's bytes and goes with the job.
    auto* body = new QBuffer(job);
    // The data must be set before opening, because QBuffer ignores setData() while open.
    body->setData(document_);
    body->open(QIODevice::ReadOnly);
    job->reply(QByteArrayLiteral("text/html;charset=UTF-8"), body);
}
