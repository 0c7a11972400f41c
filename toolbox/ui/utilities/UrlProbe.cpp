#include "toolbox/ui/utilities/UrlProbe.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace tavo::toolbox {

namespace {

ProbeResult Classify(QNetworkReply& reply, bool timedOut) {
    if (timedOut)
        return ProbeResult::TimedOut;
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid()) {
        const int code = status.toInt();
        return code == 200 || (code >= 300 && code <= 399) ? ProbeResult::Good : ProbeResult::Bad;
    }
    switch (reply.error()) {
    // Nothing took the connection: the address stays as it is. A name that does not resolve is a failure like
    // any other and counts as a bad answer.
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return ProbeResult::CannotConnect;
    case QNetworkReply::OperationCanceledError:
        return ProbeResult::TimedOut;
    default:
        return ProbeResult::Bad;
    }
}

} // namespace

ProbeResult ProbeUrl(const QString& url, std::chrono::milliseconds limit) {
    const QUrl address(url);
    if (!address.isValid() ||
        (address.scheme() != QLatin1String("http") && address.scheme() != QLatin1String("https")))
        return ProbeResult::Bad;
    QNetworkAccessManager manager;
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Redirects are an answer of their own (300..399 count as good): do not follow them.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = manager.get(request);

    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    // The status line is all the probe needs: stop as soon as the headers are in.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
            loop.quit();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(limit);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    const ProbeResult result = Classify(*reply, timedOut);
    reply->abort(); // the manager owns the reply and frees it
    return result;
}

QString AdjustScheme(const QString& url, ProbeResult result, bool allowSwitch) {
    if (!allowSwitch)
        return url;
    const QLatin1String http("http://");
    const QLatin1String https("https://");
    if (result == ProbeResult::Bad && url.startsWith(http, Qt::CaseInsensitive))
        return https + url.mid(http.size());
    if (result == ProbeResult::Good && url.startsWith(https, Qt::CaseInsensitive))
        return http + url.mid(https.size());
    return url;
}

} // namespace tavo::toolbox
