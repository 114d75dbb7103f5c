#include "platform/sys/gbk.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

// Qt only has GBK through ICU; GB18030 agrees with it on every GBK character, so it is a safe stand-in.
const char *codecName() {
    static const char *const name = [] {
        for (const char *candidate : {"GBK", "GB18030"}) {
            if (QStringEncoder(candidate).isValid() && QStringDecoder(candidate).isValid()) return candidate;
        }
        return static_cast<const char *>(nullptr);
    }();
    return name;
}

} // namespace

QByteArray ToGbk(const QString &text) {
    if (const char *name = codecName()) {
        QStringEncoder encoder(name, QStringConverter::Flag::Stateless);
        return encoder.encode(text);
    }
    // No Chinese codec at all: only ASCII can be sent unchanged, so say so with "?" for the rest.
    QByteArray out = text.toLatin1();
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text.at(i).unicode() > 0x7f) out[i] = '?';
    return out;
}

QString FromGbk(const QByteArray &bytes) {
    if (const char *name = codecName()) {
        // Qt never flushes the ICU converter, so a cut-off character at the end would vanish without a
        // trace; a final single-byte newline forces it out as U+FFFD, and is then dropped again.
        QStringDecoder decoder(name, QStringConverter::Flag::Stateless);
        QString text = decoder.decode(bytes + '\n');
        text.chop(1);
        return text;
    }
    return QString::fromLatin1(bytes);
}

QString GbkCodecName() {
    const char *name = codecName();
    return name ? QString::fromLatin1(name) : QString();
}
