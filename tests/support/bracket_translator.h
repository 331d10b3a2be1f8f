// A translator that wraps every non-empty text of one translation context in brackets, so that a form
// test sees which texts went through the translation layer, and under which context.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QTranslator>
#include <utility>

class BracketTranslator : public QTranslator {
public:
    explicit BracketTranslator(QByteArray context) : m_context(std::move(context)) {}

    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override {
        if (QByteArrayView(context) != m_context || QByteArrayView(source).isEmpty()) return {};
        return QStringLiteral("[%1]").arg(QString::fromUtf8(source));
    }

private:
    QByteArray m_context;
};

// Runs setup (a form's setupUi, say) with a translator of the context installed, so that every text the
// form translates there comes out marked.
template <class Setup>
void withMarkedTexts(const QByteArray& context, Setup&& setup) {
    BracketTranslator translator(context);
    QCoreApplication::installTranslator(&translator);
    setup();
    QCoreApplication::removeTranslator(&translator);
}
