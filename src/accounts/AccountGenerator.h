#pragma once

#include <QString>

enum class MailService
{
    Mail126,
    Mail163
};

struct GeneratedAccount
{
    QString user;
    QString password;
    QString mailbox;
};

// Throw-away accounts for registering on sites. Every character is drawn
// after its own re-seed of the shared random source; nothing is kept here.
class AccountGenerator
{
public:
    static QString upperLetter(); // one upper-case letter, never A
    static QString lowerLetter(); // one lower-case letter, never m
    static QString digit();       // one digit
    // One upper-case letter, two lower-case letters, then four or five digits.
    static QString userName();
    // Lower-case letter and digit alternating four times, half of the time
    // followed by one more letter (8 or 9 characters).
    static QString password();

    static QString domain(MailService service);
    // Drawn in this order: user = userName(), password = password(), then a further userName()
    // as the mailbox's local part.
    static GeneratedAccount generate(MailService service);
};
