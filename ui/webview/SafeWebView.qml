import QtQuick
import QtWebEngine
import Dovane.Ui

// The one place a mail body is drawn as HTML, read only. Each new document is loaded into the
// same web view, which lives as long as this item: a view is never made and dropped per message.
// Nothing in the page can run a script, keep or read stored data, load anything but the document
// itself, go anywhere, open a window, download, ask for a permission or hand a link to another
// program.
Item {
    id: view

    // The whole HTML document, already cleaned by the mail parser; "" keeps the one shown.
    required property string html
    // Whether the document of `html` has loaded: from a new document until then, the view still
    // shows the one before.
    readonly property bool loaded: session.loaded

    // Set once the web view is made: from then on each new document is loaded as it comes.
    property bool made: false
    onHtmlChanged: {
        if (made)
            web.show()
    }

    WebEngineView {
        id: web
        objectName: "web"
        anchors.fill: parent
        profile: session.profile

        settings.javascriptEnabled: false
        settings.javascriptCanOpenWindows: false
        settings.javascriptCanAccessClipboard: false
        settings.javascriptCanPaste: false
        settings.localStorageEnabled: false
        settings.pluginsEnabled: false
        settings.pdfViewerEnabled: false
        settings.webGLEnabled: false
        settings.screenCaptureEnabled: false
        settings.fullScreenSupportEnabled: false
        settings.localContentCanAccessRemoteUrls: false
        settings.localContentCanAccessFileUrls: false
        settings.allowRunningInsecureContent: false
        settings.allowGeolocationOnInsecureOrigins: false
        settings.allowWindowActivationFromJavaScript: false
        settings.hyperlinkAuditingEnabled: false
        settings.dnsPrefetchEnabled: false
        settings.autoLoadIconsForPage: false
        settings.touchIconsEnabled: false
        settings.errorPageEnabled: false
        settings.focusOnNavigationEnabled: false
        settings.navigateOnDropEnabled: false
        settings.webRTCPublicInterfacesOnly: true
        settings.playbackRequiresUserGesture: true
        // A mailto: or other link is never handed to the desktop.
        settings.unknownUrlSchemePolicy: WebEngineSettings.DisallowUnknownUrlSchemes

        onNavigationRequested: request => {
            if (session.admitNavigation(request.url, request.isMainFrame))
                request.accept()
            else
                request.reject()
        }
        onLoadingChanged: loadingInfo => {
            if (loadingInfo.status === WebEngineLoadingInfo.LoadSucceededStatus)
                session.noteLoaded(loadingInfo.url)
            if (loading)
                return
            // Stopped on a document replaced while it loaded, the later load dropped: the
            // document is given again.
            if (session.isReplaced(url))
                show()
            else
                loadReopened()
        }
        // Nothing to go back or forward to, so history never leaves the document: what a new
        // document puts behind it is dropped as it comes.
        onCanGoBackChanged: {
            if (canGoBack)
                history.clear()
        }
        // The engine went elsewhere without asking (its blank page for an address it refuses):
        // the document comes back. A late event of a replaced document is no such leave.
        onUrlChanged: {
            if (session.isElsewhere(url))
                session.reopen(view.html)
        }
        // Not taken up: no window opens.
        onNewWindowRequested: request => {}
        onFeaturePermissionRequested: (origin, feature) => web.grantFeaturePermission(origin, feature, false)
        onFullScreenRequested: request => request.reject()
        onRegisterProtocolHandlerRequested: request => request.reject()
        onFileSystemAccessRequested: request => request.reject()
        onSelectClientCertificate: selection => selection.selectNone()
        // The engine's menu offers going back, reloading, opening links and saving: none of it.
        onContextMenuRequested: request => request.accepted = true
        onFileDialogRequested: request => {
            request.accepted = true
            request.dialogReject()
        }
        onAuthenticationDialogRequested: request => {
            request.accepted = true
            request.dialogReject()
        }
        onJavaScriptDialogRequested: request => {
            request.accepted = true
            request.dialogReject()
        }
        onColorDialogRequested: request => {
            request.accepted = true
            request.dialogReject()
        }

        function show() {
            if (view.html !== "")
                url = session.open(view.html)
        }
        // A document taken again waits until the engine's own page has loaded: the engine
        // reports a load started meanwhile as part of that one, which ends before it.
        property url reopened
        function loadReopened() {
            if (loading || reopened.toString() === "")
                return
            if (session.isDocument(reopened))
                url = reopened
            reopened = ""
        }
        Component.onCompleted: {
            view.made = true
            show()
        }
    }

    SafeWebSession {
        id: session
        objectName: "session"
        onReopened: address => {
            web.reopened = address
            web.loadReopened()
        }
    }
    Connections {
        target: session.profile
        function onDownloadRequested(download) {
            download.cancel()
        }
    }
}
