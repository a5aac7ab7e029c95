import Dovane.Ui

// Lets the flow move messages out of the mail client on Exchange accounts too.
OptInBox {
    objectName: "ExchangeOptIn"
    kind: "exchange"
}
