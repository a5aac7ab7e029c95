import Dovane.Ui

// Allows the permanent deletion from Deleted Items on IMAP providers other than Gmail.
OptInBox {
    objectName: "PurgeOtherOptIn"
    kind: "purgeOther"
}
