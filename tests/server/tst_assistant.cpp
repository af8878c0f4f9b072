/*
 * Drives the assistant's HTTP endpoints with fixed Italian payloads and compares status codes,
 * quota counts and the exact wording of the answers. Before a test row, init starts a server and
 * registers an account, and run wraps a payload and posts it with that account's token. Tests that
 * need other settings restart the same server object, and the account stays valid across that
 * restart. Dates in the expectations follow from the harness clock, so payload dates and clock
 * have to move together. Provider tests point the server at FakeChatServer, a loopback HTTP server
 * in this process, while the settings tests launch the real server binary instead.
 */
#include "ServerHarness.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace velaro::server;
using namespace velaro::server::test;

namespace {

// The harness clock stands on Monday 3 March 2025, 09:30 in Rome.
const QString kToday = QStringLiteral("2025-03-03");
// Reading this endpoint costs no quota, so tests call it after other requests to see what those
// were charged.
const QString kStatus = QStringLiteral("/api/ai/status");
// Tests search replies, logs and process output for this text to prove that it doesn't leak. It
// has to stay distinctive: a short or common value would also match unrelated text and make those
// checks fail for no reason.
const QByteArray kApiKey = "sk-prova-segretissima-0042";

// A value of another type, or a missing one, gives an empty object, so a malformed reply shows up
// as a failed comparison on the field that is read next.
QJsonObject object(const QJsonValue& value) {
    return value.toObject();
}

// A refused reply has no result, and this then gives an empty object. Tests that skip the status
// check still fail, because their expected strings are compared with empty ones.
QJsonObject resultOf(const Reply& reply) {
    return reply.json.value(QStringLiteral("result")).toObject();
}

// Elements that aren't strings become empty strings and keep their place, so the list has the
// length of the array and a wrong type shows in the comparison. Anything but an array gives an
// empty list.
QStringList texts(const QJsonValue& array) {
    QStringList list;
    for (const QJsonValue& value : array.toArray())
        list.append(value.toString());
    return list;
}

// Builds one list entry as the briefing and report payloads use it. With just a title and a board,
// as for “Nuovo checkout” on “Web”, the entry has three keys: title, board and the default
// priority "medium".
QJsonObject card(const QString& title, const QString& board, const QString& due = {}, const QString& waitingFor = {},
                 const QString& priority = QStringLiteral("medium")) {
    QJsonObject card{
        {QStringLiteral("title"), title}, {QStringLiteral("board"), board}, {QStringLiteral("priority"), priority}};
    // Optional values are left out when empty instead of being sent as "", so the server gets a
    // missing key for a card without a due date or an awaited person.
    if (!due.isEmpty())
        card.insert(QStringLiteral("due"), due);
    if (!waitingFor.isEmpty())
        card.insert(QStringLiteral("waitingFor"), waitingFor);
    return card;
}

QJsonObject briefingPayload() {
    return {{QStringLiteral("today"), QStringLiteral("lunedì 3 marzo 2025")},
            {QStringLiteral("name"), QStringLiteral("Giulia")},
            {QStringLiteral("todos"),
             QJsonArray{QJsonObject{{QStringLiteral("title"), QStringLiteral("Rinnovare il dominio")},
                                    {QStringLiteral("due"), QStringLiteral("2025-03-05")},
                                    {QStringLiteral("priority"), QStringLiteral("low")}},
                        QJsonObject{{QStringLiteral("title"), QStringLiteral("Inviare il preventivo ad Acme")},
                                    {QStringLiteral("due"), QStringLiteral("2025-02-28")},
                                    {QStringLiteral("priority"), QStringLiteral("high")}}}},
            {QStringLiteral("doing"), QJsonArray{card(QStringLiteral("Nuovo checkout"), QStringLiteral("Web"))}},
            {QStringLiteral("blocked"), QJsonArray{card(QStringLiteral("Migrazione pagamenti"),
                                                        QStringLiteral("Backend"), {}, QStringLiteral("Luca Verdi"))}},
            {QStringLiteral("due"), QJsonArray{card(QStringLiteral("Demo cliente"), QStringLiteral("Web"), kToday)}},
            {QStringLiteral("sprints"), QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("Sprint 12")},
                                                               {QStringLiteral("board"), QStringLiteral("Web")},
                                                               {QStringLiteral("daysLeft"), 2},
                                                               {QStringLiteral("total"), 21},
                                                               {QStringLiteral("done"), 8}}}},
            {QStringLiteral("notes"), QJsonArray{QJsonObject{{QStringLiteral("title"), QStringLiteral("Retro")},
                                                             {QStringLiteral("date"), QStringLiteral("28 feb")}}}}};
}

// The channel is the one thing that varies, so differences between two answers, such as the
// subject and the signature, come from it alone.
QJsonObject followupPayload(const QString& channel) {
    return {{QStringLiteral("topic"), QStringLiteral("Contratto fornitore")},
            {QStringLiteral("waitingFor"), QStringLiteral("Marco Bianchi")},
            {QStringLiteral("context"), QStringLiteral("Board: Acquisti")},
            {QStringLiteral("myName"), QStringLiteral("Giulia Neri")},
            {QStringLiteral("channel"), channel}};
}

// The title carries stray spaces, a lower-case start and a final full stop to be tidied. The
// description mixes prose, two dash lines and a question, and
// cardProposalComesFromTitleAndDescription expects each kind in a different field of the proposal.
QJsonObject cardPayload() {
    return {{QStringLiteral("title"), QStringLiteral("  esportazione   CSV delle fatture.")},
            {QStringLiteral("description"), QStringLiteral("Gli amministrativi copiano le fatture a mano ogni mese.\n"
                                                           "- Filtro per mese\n- Colonne come nel gestionale\n"
                                                           "Serve anche il formato Excel?")},
            {QStringLiteral("board"), QStringLiteral("Amministrazione")},
            {QStringLiteral("workstream"), QStringLiteral("Back office")}};
}

// Wraps a transcript with the names it can be matched against. People are given with full names
// while the texts mostly use first names, so "Luca" has to be resolved to "Luca Verdi". The ids
// ws1, b1, c1 and c2 are what an answer can refer back to.
QJsonObject transcriptPayload(const QString& text) {
    return {{QStringLiteral("text"), text},
            {QStringLiteral("date"), kToday},
            {QStringLiteral("today"), kToday},
            {QStringLiteral("people"), QJsonArray{QStringLiteral("Anna Rossi"), QStringLiteral("Marco Bianchi"),
                                                  QStringLiteral("Sara Conti"), QStringLiteral("Luca Verdi")}},
            {QStringLiteral("workstreams"),
             QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("ws1")},
                                    {QStringLiteral("name"), QStringLiteral("Lancio app")}}}},
            {QStringLiteral("boards"),
             QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("b1")},
                                    {QStringLiteral("title"), QStringLiteral("Marketing")},
                                    {QStringLiteral("workstream"), QStringLiteral("Lancio app")}}}},
            {QStringLiteral("openCards"),
             QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("c1")},
                                    {QStringLiteral("title"), QStringLiteral("Landing page")},
                                    {QStringLiteral("board"), QStringLiteral("Marketing")},
                                    {QStringLiteral("status"), QStringLiteral("In corso")}},
                        QJsonObject{{QStringLiteral("id"), QStringLiteral("c2")},
                                    {QStringLiteral("title"), QStringLiteral("Video promozionale")},
                                    {QStringLiteral("board"), QStringLiteral("Marketing")},
                                    {QStringLiteral("status"), QStringLiteral("Da fare")}}}}};
}

// The lists have one entry each, so a line of the markdown can be traced to the list it came from.
// The blocked card names who it waits for, which the first of the next steps repeats.
QJsonObject reportPayload(bool withSprint) {
    QJsonObject payload{
        {QStringLiteral("today"), QStringLiteral("3 marzo 2025")},
        {QStringLiteral("period"), QStringLiteral("ultima settimana (dal 24 feb)")},
        {QStringLiteral("workstream"), QJsonObject{{QStringLiteral("name"), QStringLiteral("Lancio app")},
                                                   {QStringLiteral("owner"), QStringLiteral("Anna Rossi")}}},
        {QStringLiteral("completed"), QJsonArray{card(QStringLiteral("Logo definitivo"), QStringLiteral("Marketing"))}},
        {QStringLiteral("inProgress"), QJsonArray{card(QStringLiteral("Landing page"), QStringLiteral("Marketing"))}},
        {QStringLiteral("blocked"), QJsonArray{card(QStringLiteral("Video promozionale"), QStringLiteral("Marketing"),
                                                    {}, QStringLiteral("Agenzia Blu"))}},
        {QStringLiteral("upcoming"), QJsonArray{card(QStringLiteral("Campagna social"), QStringLiteral("Marketing"))}},
        {QStringLiteral("roadmap"), QJsonArray{QJsonObject{{QStringLiteral("title"), QStringLiteral("Beta pubblica")},
                                                           {QStringLiteral("status"), QStringLiteral("In corso")},
                                                           {QStringLiteral("progress"), 40},
                                                           {QStringLiteral("end"), QStringLiteral("2025-04-30")}}}},
        {QStringLiteral("decisions"), QJsonArray{QStringLiteral("Lancio il 15 aprile (Riunione di kickoff)")}}};
    // Without a sprint the key is absent altogether, not null or an empty object. That is the case
    // in which the report must drop the whole section.
    if (withSprint) {
        payload.insert(QStringLiteral("sprint"), QJsonObject{{QStringLiteral("name"), QStringLiteral("Sprint 4")},
                                                             {QStringLiteral("total"), 20},
                                                             {QStringLiteral("done"), 12},
                                                             {QStringLiteral("daysLeft"), 5}});
    }
    return payload;
}

// The date is already in display form and comes back unchanged in the quoted answer, as in “(nota,
// 3 mar 2025)”.
QJsonObject source(const QString& id, const QString& type, const QString& title, const QString& text) {
    return {{QStringLiteral("id"), id},
            {QStringLiteral("type"), type},
            {QStringLiteral("title"), title},
            {QStringLiteral("date"), QStringLiteral("3 mar 2025")},
            {QStringLiteral("text"), text}};
}

// The three sources are sent in the reverse of the order in which they should rank for a question
// on multi-brand promos: i:r1 shares no word with it, c:k7 has "promo", and n:n3 has both "promo"
// and "multi-brand". Keeping the order sent would therefore give a wrong result.
QJsonObject askPayload(const QString& question) {
    return {{QStringLiteral("question"), question},
            {QStringLiteral("today"), kToday},
            {QStringLiteral("sources"),
             QJsonArray{source(QStringLiteral("i:r1"), QStringLiteral("iniziativa"), QStringLiteral("Beta pubblica"),
                               QStringLiteral("Apertura della beta a tutti gli utenti.")),
                        source(QStringLiteral("c:k7"), QStringLiteral("card"), QStringLiteral("Sconti di marzo"),
                               QStringLiteral("Le promo valgono solo online.")),
                        source(QStringLiteral("n:n3"), QStringLiteral("nota"), QStringLiteral("Promo multi-brand"),
                               QStringLiteral("Abbiamo parlato dei fornitori. Le promo multi-brand partono ad aprile "
                                              "con tre marchi. Serve il via libera legale."))}}};
}

// A chat-completions server on loopback that answers every request with one canned response and remembers
// the last request it got.
class FakeChatServer {
public:
    // The server lives in the test's thread, so its handlers run while that thread's event loop
    // turns, which has to happen while a test waits for its reply. Using m_server as the context
    // object ends the connection together with it.
    FakeChatServer() {
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            // Takes all connections that are waiting, so two that arrive close together are both
            // served.
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                serve(socket);
        });
        // No port is given, so the system picks a free one and parallel test runs don't collide.
        // baseUrl reads the chosen port back.
        m_server.listen(QHostAddress::LocalHost);
    }

    // Ends in /v1 because the client appends /chat/completions itself, as providerAnswerIsMapped
    // checks. It is valid only while the server listens, so take the address before destroying the
    // object.
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1/v1").arg(m_server.serverPort()); }
    // Sets what later requests get. The values are read at the moment a request is complete, so a
    // call between two requests changes the second answer.
    void answer(int status, const QByteArray& body) {
        m_status = status;
        m_body = body;
    }
    // A chat completion whose message is `content`.
    void answerContent(const QString& content) {
        // The text becomes a JSON string inside the JSON envelope, at choices[0].message.content.
        // An answer that is itself JSON is therefore encoded twice, and the server has to parse it
        // twice.
        answer(200, QJsonDocument(QJsonObject{{QStringLiteral("choices"),
                                               QJsonArray{QJsonObject{
                                                   {QStringLiteral("message"),
                                                    QJsonObject{{QStringLiteral("role"), QStringLiteral("assistant")},
                                                                {QStringLiteral("content"), content}}}}}}})
                        .toJson(QJsonDocument::Compact));
    }

    // These three are overwritten by each complete request and stay empty until the first one.
    // Read them after the call to the server has returned.
    QByteArray requestLine;
    QByteArray authorization;
    QJsonObject requestBody;

private:
    // Collects the bytes of one request until headers and body are there, records them and sends
    // the canned answer. TCP may deliver a request in pieces, so the handler can run several times
    // before it answers.
    void serve(QTcpSocket* socket) {
        // Shared because the handler outlives this method. The lambda's copy keeps the buffer
        // alive and releases it when the socket, and the connection with it, is destroyed.
        auto buffer = std::make_shared<QByteArray>();
        // The signal is emitted by the socket itself, so deleting it has to wait until control is
        // back in the event loop.
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            *buffer += socket->readAll();
            // The blank line that ends the headers may not have arrived yet. Returning keeps the
            // buffer as it is, and the next readyRead starts the search again.
            const qsizetype headerEnd = buffer->indexOf("\r\n\r\n");
            if (headerEnd < 0)
                return;
            // Splitting at the line feed leaves a carriage return at the end of each line, which
            // the trimming below removes.
            const QList<QByteArray> headers = buffer->left(headerEnd).split('\n');
            qsizetype length = 0;
            QByteArray authorizationHeader;
            for (const QByteArray& header : headers) {
                // The request line has no colon before it ends, so its name part matches neither
                // header below and it needs no special case.
                const qsizetype colon = header.indexOf(':');
                // Header names are case-insensitive in HTTP, so they are lowered before comparing.
                // Values keep their case, which matters for the authorization value.
                const QByteArray name = header.left(colon).trimmed().toLower();
                const QByteArray value = header.mid(colon + 1).trimmed();
                if (name == "content-length")
                    length = value.toLongLong();
                else if (name == "authorization")
                    authorizationHeader = value;
            }
            // The 4 is the length of the blank-line separator. With headers ending at byte 200 and
            // a body of 50 bytes, the request is complete at 254 bytes and anything shorter waits
            // for more. Without a Content-Length the body counts as empty.
            if (buffer->size() < headerEnd + 4 + length)
                return;
            // The public fields change only here, once the request is complete, so a test can't
            // see a request line without its body.
            requestLine = headers.first().trimmed();
            authorization = authorizationHeader;
            requestBody = QJsonDocument::fromJson(buffer->mid(headerEnd + 4, length)).object();
            // The length is counted in bytes of the encoded body, so accented letters don't cut it
            // short. The announced close tells the client not to reuse the connection, and the
            // buffer is never emptied for a second request.
            socket->write("HTTP/1.1 " + QByteArray::number(m_status) + " Fake\r\nContent-Type: application/json\r\n" +
                          "Content-Length: " + QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n" +
                          m_body);
            // Closes after the pending bytes have been written. An abort at this point could drop
            // the answer that was just queued.
            socket->disconnectFromHost();
        });
    }

    // Accepted sockets are children of this server, so destroying it also ends connections that
    // are still open and frees the port.
    QTcpServer m_server;
    // Together with the empty body, this is what a request gets if a test sets no answer.
    int m_status = 200;
    QByteArray m_body;
};

// Everything the server logs while it lives.
class LogCapture {
public:
    // Replaces the process-wide handler and starts with an empty log. While the object lives,
    // messages go to the log and aren't passed on to the earlier handler, so a test that expects
    // trouble should print text() on failure.
    LogCapture() : m_previous(qInstallMessageHandler(capture)) { s_log.clear(); }
    // Puts the earlier handler back, also when a failed check leaves the test early. Nested
    // captures have to end in reverse order, and an inner one clears what the outer one had
    // gathered.
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    static QString text() { return s_log; }

private:
    // The line break keeps neighbouring messages apart, so a search can't match across the end of
    // one and the start of the next.
    static void capture(QtMsgType, const QMessageLogContext&, const QString& message) { s_log += message + u'\n'; }
    // Static because Qt takes a plain function as message handler, which has no object to write
    // to. The text stays readable after the capture ends, until the next one clears it.
    static inline QString s_log;
    QtMessageHandler m_previous;
};

} // namespace

// The assistant over HTTP: the trial provider's answers, an OpenAI-compatible provider, the daily quota.
class TestAssistant : public QObject {
    Q_OBJECT

private:
    // Recreated for each test row, so settings, clock changes and quota use of one row don't reach
    // the next.
    std::unique_ptr<TestServer> m_server;
    Account m_account;

    TestServer& server() { return *m_server; }
    // Puts the payload under the "payload" key that the endpoint requires. Passing the token lets
    // a test act as a second user. Malformed bodies can't be built this way, and refusedRequests
    // uses callRaw for them.
    Reply run(const QString& action, const QJsonObject& payload, const QString& token) {
        return server().call("POST", QStringLiteral("/api/ai/") + action, {{QStringLiteral("payload"), payload}},
                             token);
    }
    Reply run(const QString& action, const QJsonObject& payload) { return run(action, payload, m_account.token); }
    // Starts the server with a configuration that the callback may change first; init passes an
    // empty function for the defaults. Tests call it again on the running server and go on using
    // m_account, so accounts survive.
    void restart(const std::function<void(ServerConfig&)>& adjust) { VELARO_START_SERVER(server(), adjust); }
    // Returns the action item found in a one-line transcript, or an empty object when there are
    // none or several. Splitting a sentence into two items thus fails the caller's comparisons
    // just as missing it does.
    QJsonObject actionItem(const QString& sentence) {
        const Reply reply = run(QStringLiteral("transcript"), transcriptPayload(sentence));
        const QJsonArray items = resultOf(reply).value(QStringLiteral("actionItems")).toArray();
        return items.size() == 1 ? items.first().toObject() : QJsonObject();
    }

private Q_SLOTS:
    void initTestCase() { VELARO_REQUIRE_BACKEND(); }

    // The server has to be running before an account can be registered. As the account is new for
    // each row, its quota count starts at 0, and tests can expect exact numbers such as used = 1
    // after one request.
    void init() {
        m_server = std::make_unique<TestServer>();
        restart({});
        m_account = server().registerAccount();
    }

    // Qt Test calls this after a failed row too, so a server is gone before init builds the next
    // one.
    void cleanup() { m_server.reset(); }

    // Lists, per action, the fields that have to be in the answer. A view that starts reading
    // another field needs it added here.
    void everyActionAnswersWhatItsViewReads_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QJsonObject>("payload");
        QTest::addColumn<QStringList>("fields");
        const auto fields = [](const char* names) { return QString::fromLatin1(names).split(u' '); };
        QTest::newRow("briefing") << QStringLiteral("briefing") << briefingPayload()
                                  << fields("headline focus watch tip");
        // Email is used because a teams message has no subject, and the field check would fail on
        // it.
        QTest::newRow("followup") << QStringLiteral("followup") << followupPayload(QStringLiteral("email"))
                                  << fields("subject message");
        QTest::newRow("card") << QStringLiteral("card") << cardPayload()
                              << fields("title userStory context acceptanceCriteria checklist openQuestions points "
                                        "type priority");
        QTest::newRow("transcript") << QStringLiteral("transcript")
                                    << transcriptPayload(QStringLiteral("Anna: Marco, prepari il piano entro venerdì?"))
                                    << fields("title workstreamId summary participants decisions actionItems needInfo "
                                              "cardUpdates risks");
        QTest::newRow("report") << QStringLiteral("report") << reportPayload(true) << fields("title markdown");
        QTest::newRow("ask") << QStringLiteral("ask") << askPayload(QStringLiteral("promo multi-brand"))
                             << fields("answer confidence sourceIds");
        // A payload without any list must still give a complete briefing, headline and tip
        // included, and not an error or blank text.
        QTest::newRow("empty briefing payload")
            << QStringLiteral("briefing") << QJsonObject() << fields("headline focus watch tip");
        // The list of fields is shorter here than for the full transcript: with no text there is
        // still a title and a summary, and the two lists have to be present even if empty.
        QTest::newRow("empty transcript payload")
            << QStringLiteral("transcript") << QJsonObject() << fields("title summary decisions actionItems");
    }

    // Checks the shape of an answer and leaves the wording to the tests below. It runs against the
    // trial provider, since init configures no other.
    void everyActionAnswersWhatItsViewReads() {
        QFETCH(QString, action);
        QFETCH(QJsonObject, payload);
        QFETCH(QStringList, fields);
        const Reply reply = run(action, payload);
        QCOMPARE(reply.status, 200);
        // The trial provider marks its answers as mock, while providerAnswerIsMapped expects false
        // for a configured one.
        QCOMPARE(reply.json.value(QStringLiteral("mock")), QJsonValue(true));
        const QJsonObject usage = object(reply.json.value(QStringLiteral("usage")));
        // The request itself is already counted in the usage it returns: the first of a new
        // account reports 1, not 0.
        QCOMPARE(usage.value(QStringLiteral("used")).toInt(), 1);
        QCOMPARE(usage.value(QStringLiteral("limit")).toInt(), 200);
        const QJsonObject result = resultOf(reply);
        for (const QString& field : fields) {
            const QJsonValue value = result.value(field);
            // A null passes this check, a missing key doesn't. Empty arrays pass as well, as with
            // a transcript that holds no risks.
            QVERIFY2(!value.isUndefined(), qPrintable(field));
            // Texts mustn't be blank. The workstream id is exempt because it may be empty when the
            // transcript can't be tied to a workstream.
            if (value.isString() && field != u"workstreamId")
                QVERIFY2(!value.toString().trimmed().isEmpty(), qPrintable(field));
        }
    }

    // Overdue work comes first, then what ends today, then work in progress.
    void briefingPutsOverdueAndTodayFirst() {
        const QJsonObject result = resultOf(run(QStringLiteral("briefing"), briefingPayload()));
        QCOMPARE(result.value(QStringLiteral("headline")).toString(),
                 QStringLiteral("Buongiorno, Giulia: 1 todo per oggi, 1 card bloccata e 1 scadenza in settimana"));
        QCOMPARE(texts(result.value(QStringLiteral("focus"))),
                 QStringList({QStringLiteral("Inviare il preventivo ad Acme · in ritardo dal 28 feb"),
                              QStringLiteral("“Demo cliente” (Web) · scade oggi"),
                              QStringLiteral("Porta avanti “Nuovo checkout” (Web)")}));
        // The list is read with value(), which gives an empty string for a missing entry, so a
        // short list fails the comparison instead of stopping the program.
        const QStringList watch = texts(result.value(QStringLiteral("watch")));
        QCOMPARE(watch.value(0),
                 QStringLiteral("“Migrazione pagamenti” (Backend) è bloccata: in attesa di Luca Verdi"));
        // The payload has total 21, done 8 and daysLeft 2. The sentence puts the done points
        // first, so swapped numbers would show.
        QCOMPARE(watch.value(1),
                 QStringLiteral("Sprint “Sprint 12” (Web): mancano 2 giorni, 8 su 21 punti completati"));
        // The wording of the tip is left free, but it has to name the person the blocked card
        // waits for.
        QVERIFY(result.value(QStringLiteral("tip")).toString().contains(QStringLiteral("Luca Verdi")));
    }

    // An empty subject in a row stands for an answer without that key. The greeting uses the first
    // name, "Marco", taken from the "Marco Bianchi" in the payload.
    void followupNamesWhatIsAwaited_data() {
        QTest::addColumn<QString>("channel");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QStringList>("inMessage");
        QTest::newRow("teams: no subject, no signature")
            << QStringLiteral("teams") << QString()
            << QStringList({QStringLiteral("Ciao Marco"), QStringLiteral("“Contratto fornitore” (Board: Acquisti)")});
        // Email adds the comma after the greeting, a subject and a signature with the sender's
        // full name on a line of its own.
        QTest::newRow("email: subject and signature")
            << QStringLiteral("email") << QStringLiteral("Sollecito: Contratto fornitore")
            << QStringList({QStringLiteral("Ciao Marco,"), QStringLiteral("“Contratto fornitore” (Board: Acquisti)"),
                            QStringLiteral("Grazie,\nGiulia Neri")});
    }

    void followupNamesWhatIsAwaited() {
        QFETCH(QString, channel);
        QFETCH(QString, subject);
        QFETCH(QStringList, inMessage);
        const QJsonObject result = resultOf(run(QStringLiteral("followup"), followupPayload(channel)));
        QCOMPARE(result.value(QStringLiteral("subject")).toString(), subject);
        // The comparison before this one can't tell a missing subject from an empty one, as both
        // read as "". This one requires the key to be absent for teams and present for email.
        QCOMPARE(result.contains(QStringLiteral("subject")), !subject.isEmpty());
        const QString message = result.value(QStringLiteral("message")).toString();
        for (const QString& piece : inMessage)
            QVERIFY2(message.contains(piece), qPrintable(message));
    }

    // Follows one messy card through the trial provider and checks which part of the input ends up
    // in which field.
    void cardProposalComesFromTitleAndDescription() {
        const QJsonObject result = resultOf(run(QStringLiteral("card"), cardPayload()));
        // Outer spaces and the final full stop are gone, the three inner spaces have become one,
        // and the first letter is a capital. "CSV" keeps its capitals.
        QCOMPARE(result.value(QStringLiteral("title")).toString(), QStringLiteral("Esportazione CSV delle fatture"));
        // The story names the workstream, “Back office”, and not the board, “Amministrazione”. The
        // title stands inside a sentence here, so it keeps its lower-case start.
        QCOMPARE(result.value(QStringLiteral("userStory")).toString(),
                 QStringLiteral("Come membro del team di Back office, voglio esportazione CSV delle fatture, così da "
                                "consegnare un risultato concreto e verificabile."));
        // Just the prose line is expected: the dash lines and the question of the same description
        // go to other fields.
        QCOMPARE(result.value(QStringLiteral("context")).toString(),
                 QStringLiteral("Gli amministrativi copiano le fatture a mano ogni mese."));
        // The first two criteria come from the dash lines, in their order and without the dash.
        // Further ones may follow and aren't pinned down.
        const QStringList criteria = texts(result.value(QStringLiteral("acceptanceCriteria")));
        QCOMPARE(criteria.mid(0, 2),
                 QStringList({QStringLiteral("Filtro per mese"), QStringLiteral("Colonne come nel gestionale")}));
        const QStringList checklist = texts(result.value(QStringLiteral("checklist")));
        // A checklist step is made from each dash line, with its first letter lowered because it
        // follows a colon.
        QVERIFY(checklist.contains(QStringLiteral("Realizzare: filtro per mese")));
        QVERIFY(checklist.contains(QStringLiteral("Realizzare: colonne come nel gestionale")));
        // A description line that ends in a question mark is treated as open, and it isn't
        // repeated as a criterion among the first two.
        QCOMPARE(texts(result.value(QStringLiteral("openQuestions"))),
                 QStringList({QStringLiteral("Serve anche il formato Excel?")}));
        // Nothing in the title or the description hints at a bug, a spike or urgency, so type and
        // priority are the defaults.
        QCOMPARE(result.value(QStringLiteral("type")).toString(), QStringLiteral("task"));
        QCOMPARE(result.value(QStringLiteral("priority")).toString(), QStringLiteral("medium"));
        QCOMPARE(result.value(QStringLiteral("points")).toInt(), 3);
    }

    // An empty type in a row means that the payload doesn't give one and the answer has to derive
    // it from the title.
    void cardProposalReadsTheKindOfWork_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("expectedType");
        QTest::addColumn<QString>("priority");
        QTest::newRow("an error is a bug of high priority") << QStringLiteral("Errore al login su Safari") << QString()
                                                            << QStringLiteral("bug") << QStringLiteral("high");
        QTest::newRow("an analysis is a spike") << QStringLiteral("Valutare un nuovo CRM") << QString()
                                                << QStringLiteral("spike") << QStringLiteral("medium");
        // The word "urgente" raises the priority and leaves the type at "task".
        QTest::newRow("an urgent request") << QStringLiteral("Aggiornare il listino, urgente") << QString()
                                           << QStringLiteral("task") << QStringLiteral("urgent");
        // The title holds the same "Errore" as the first row, but the given type wins. The
        // priority then stays at medium too: it is high for a bug that was derived, not for the
        // word alone.
        QTest::newRow("a given type stays") << QStringLiteral("Errore nel report") << QStringLiteral("feature")
                                            << QStringLiteral("feature") << QStringLiteral("medium");
    }

    void cardProposalReadsTheKindOfWork() {
        QFETCH(QString, title);
        QFETCH(QString, type);
        QFETCH(QString, expectedType);
        QFETCH(QString, priority);
        QJsonObject payload{{QStringLiteral("title"), title}, {QStringLiteral("board"), QStringLiteral("Web")}};
        // An empty type is left out instead of sent, so the rows test a missing key.
        if (!type.isEmpty())
            payload.insert(QStringLiteral("type"), type);
        const QJsonObject result = resultOf(run(QStringLiteral("card"), payload));
        QCOMPARE(result.value(QStringLiteral("type")).toString(), expectedType);
        QCOMPARE(result.value(QStringLiteral("priority")).toString(), priority);
    }

    // Three speakers, two "entro venerdì" items, an open question, a decision, a risk and an open card named.
    void transcriptFindsDecisionsActionsAndCardUpdates() {
        // A line has the form "name: text". The same speaker may appear under a full name, as Anna
        // does, or a first name, as Marco and Sara do, while Luca is mentioned but never speaks.
        const QString text =
            QStringLiteral("Anna Rossi: Buongiorno a tutti. Abbiamo deciso di lanciare la beta il 15 aprile.\n"
                           "Anna Rossi: Marco, puoi preparare il piano di comunicazione entro venerdì?\n"
                           "Marco: Sì, certo.\n"
                           "Sara: La landing page è completata, manca solo la revisione.\n"
                           "Sara: Mi occupo io del video per il canale Marketing entro venerdì.\n"
                           "Marco: Quanto budget abbiamo per gli annunci?\n"
                           "Anna Rossi: Non lo so, devo chiedere a Luca.\n"
                           "Sara: Il rischio è che l’agenzia consegni in ritardo.");
        const Reply reply = run(QStringLiteral("transcript"), transcriptPayload(text));
        QCOMPARE(reply.status, 200);
        const QJsonObject result = resultOf(reply);
        // Participants are listed by the label they speak under, in order of first appearance.
        // Luca isn't among them because being mentioned isn't enough.
        QCOMPARE(texts(result.value(QStringLiteral("participants"))),
                 QStringList({QStringLiteral("Anna Rossi"), QStringLiteral("Marco"), QStringLiteral("Sara")}));

        const QJsonArray decisions = result.value(QStringLiteral("decisions")).toArray();
        // Sara's sentence about the finished landing page must not be taken for a second decision.
        QCOMPARE(decisions.size(), 1);
        QCOMPARE(object(decisions.at(0)).value(QStringLiteral("text")).toString(),
                 QStringLiteral("Abbiamo deciso di lanciare la beta il 15 aprile."));
        QCOMPARE(object(decisions.at(0)).value(QStringLiteral("owner")).toString(), QStringLiteral("Anna Rossi"));

        const QJsonArray actions = result.value(QStringLiteral("actionItems")).toArray();
        // The three are the plan, the video and Anna's question to Luca. The budget question isn't
        // one of them: it goes to needInfo.
        QCOMPARE(actions.size(), 3);
        const QJsonObject plan = object(actions.at(0));
        // The request "Marco, puoi preparare … entro venerdì?" is cut down to the task. The name
        // addressed, "puoi" and the due words are removed, and the infinitive gets a capital.
        QCOMPARE(plan.value(QStringLiteral("text")).toString(), QStringLiteral("Preparare il piano di comunicazione"));
        // The person addressed owns the task, not Anna who speaks. Marco takes part under this
        // label, so it is used as it stands. Where he doesn't speak,
        // transcriptReadsDueWordsAndOwners expects the full name from the people list.
        QCOMPARE(plan.value(QStringLiteral("owner")).toString(), QStringLiteral("Marco"));
        // The clock and the payload's date say Monday 3 March, so the coming Friday is the 7th.
        QCOMPARE(plan.value(QStringLiteral("due")).toString(), QStringLiteral("2025-03-07"));
        QCOMPARE(plan.value(QStringLiteral("target")).toString(), QStringLiteral("todo"));
        const QJsonObject video = object(actions.at(1));
        QCOMPARE(video.value(QStringLiteral("text")).toString(),
                 QStringLiteral("Mi occupo io del video per il canale Marketing"));
        QCOMPARE(video.value(QStringLiteral("owner")).toString(), QStringLiteral("Sara"));
        QCOMPARE(video.value(QStringLiteral("due")).toString(), QStringLiteral("2025-03-07"));
        // The phrase "per il canale Marketing" matches the title of board b1, so the item is meant
        // for that board and carries its id.
        QCOMPARE(video.value(QStringLiteral("target")).toString(), QStringLiteral("card"));
        QCOMPARE(video.value(QStringLiteral("boardId")).toString(), QStringLiteral("b1"));
        // Asking Luca is Anna's own task.
        QCOMPARE(object(actions.at(2)).value(QStringLiteral("text")).toString(),
                 QStringLiteral("Non lo so, devo chiedere a Luca"));
        QCOMPARE(object(actions.at(2)).value(QStringLiteral("owner")).toString(), QStringLiteral("Anna Rossi"));
        // The key has to be present with a null value. A missing key would read as undefined,
        // which doesn't equal null.
        QCOMPARE(object(actions.at(2)).value(QStringLiteral("due")), QJsonValue(QJsonValue::Null));

        // Anna's "Non lo so, devo chiedere a Luca" leaves Marco's budget question unanswered. It
        // has two effects: her own task above, and this open point waiting for Luca.
        const QJsonArray needInfo = result.value(QStringLiteral("needInfo")).toArray();
        QCOMPARE(needInfo.size(), 1);
        QCOMPARE(object(needInfo.at(0)).value(QStringLiteral("text")).toString(),
                 QStringLiteral("Quanto budget abbiamo per gli annunci?"));
        // Luca has no label of his own in this transcript, so the name comes from the people list
        // in full.
        QCOMPARE(object(needInfo.at(0)).value(QStringLiteral("waitingFor")).toString(), QStringLiteral("Luca Verdi"));

        const QJsonArray updates = result.value(QStringLiteral("cardUpdates")).toArray();
        // Just c1 is updated. Sara's sentence on the video isn't an update of c2, “Video
        // promozionale”: it is a new task.
        QCOMPARE(updates.size(), 1);
        QCOMPARE(object(updates.at(0)).value(QStringLiteral("cardId")).toString(), QStringLiteral("c1"));
        // The note quotes the whole sentence with its speaker, so the remark that the revision is
        // still missing isn't lost.
        QCOMPARE(object(updates.at(0)).value(QStringLiteral("note")).toString(),
                 QStringLiteral("Sara: La landing page è completata, manca solo la revisione."));
        // The word "completata" is enough for the finished status, even though the sentence goes
        // on to say that a revision is left.
        QCOMPARE(object(updates.at(0)).value(QStringLiteral("status")).toString(), QStringLiteral("Fatto"));

        QCOMPARE(texts(result.value(QStringLiteral("risks"))),
                 QStringList({QStringLiteral("Il rischio è che l’agenzia consegni in ritardo.")}));
        QCOMPARE(result.value(QStringLiteral("title")).toString(), QStringLiteral("Riunione del 3 mar 2025"));
        // The summary repeats the participants and the counts checked above: 3 action items, 1
        // open point and 1 risk. A change in how sentences are sorted will therefore break this
        // line too.
        QCOMPARE(result.value(QStringLiteral("summary")).toString(),
                 QStringLiteral("Riunione del 3 mar 2025 con Anna Rossi, Marco e Sara. Decisione principale: Abbiamo "
                                "deciso di lanciare la beta il 15 aprile. Emersi 3 action item, 1 punto in sospeso e "
                                "1 rischio."));
    }

    // The due column holds a JSON value instead of a string, so a row can expect null. The dates
    // are counted from Monday 3 March 2025.
    void transcriptReadsDueWordsAndOwners_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QJsonValue>("due");
        // Tomorrow is Tuesday the 4th. Marco is addressed but doesn't speak, so his first name is
        // completed from the people list.
        QTest::newRow("domani, addressed by first name")
            << QStringLiteral("Anna Rossi: Marco, puoi mandare il preventivo domani?")
            << QStringLiteral("Mandare il preventivo") << QStringLiteral("Marco Bianchi")
            << QJsonValue(QStringLiteral("2025-03-04"));
        // "Preparo io" makes the speaker the owner, under the label she uses. The due words
        // disappear from the text, and the rest stays as spoken.
        QTest::newRow("entro venerdì, the speaker's own")
            << QStringLiteral("Sara: Preparo io le slide entro venerdì.") << QStringLiteral("Preparo io le slide")
            << QStringLiteral("Sara") << QJsonValue(QStringLiteral("2025-03-07"));
        // The date is read day first, so 12/11 is 12 November and not 11 December. It has no year,
        // and since the day is still ahead it falls in 2025.
        QTest::newRow("entro il 12/11, later this year")
            << QStringLiteral("Luca: Chiudo il contratto entro il 12/11.") << QStringLiteral("Chiudo il contratto")
            << QStringLiteral("Luca") << QJsonValue(QStringLiteral("2025-11-12"));
        // Next week stands for its Monday, the 10th. Sara is the subject of the sentence, so she
        // owns the task and not Anna, who speaks.
        QTest::newRow("la prossima settimana")
            << QStringLiteral("Anna: Sara organizza il workshop la prossima settimana.")
            << QStringLiteral("Sara organizza il workshop") << QStringLiteral("Sara Conti")
            << QJsonValue(QStringLiteral("2025-03-10"));
        // Nobody is named, so the task falls to the speaker, and without a due word the date is
        // null.
        QTest::newRow("no due word") << QStringLiteral("Anna: Dobbiamo aggiornare il listino.")
                                     << QStringLiteral("Dobbiamo aggiornare il listino") << QStringLiteral("Anna")
                                     << QJsonValue(QJsonValue::Null);
        // The line has a leading dash and no speaker, so the owner comes from the first name in
        // the text. Thursday is the 6th, and the dash isn't part of the item.
        QTest::newRow("a plain note line names the owner")
            << QStringLiteral("- Luca prepara la demo entro giovedì") << QStringLiteral("Luca prepara la demo")
            << QStringLiteral("Luca Verdi") << QJsonValue(QStringLiteral("2025-03-06"));
    }

    void transcriptReadsDueWordsAndOwners() {
        QFETCH(QString, line);
        QFETCH(QString, text);
        QFETCH(QString, owner);
        QFETCH(QJsonValue, due);
        // When the line doesn't give exactly one item this is an empty object, and the comparison
        // of the text fails first.
        const QJsonObject item = actionItem(line);
        QCOMPARE(item.value(QStringLiteral("text")).toString(), text);
        QCOMPARE(item.value(QStringLiteral("owner")).toString(), owner);
        QCOMPARE(item.value(QStringLiteral("due")), due);
    }

    void transcriptJoinsTurnsAndKeepsLabelsApart() {
        // "Decisione:" has the same shape as a speaker's name but is a label. Anna has two turns
        // in a row and must still count once.
        const QString text = QStringLiteral("Decisione: il lancio slitta a maggio\n"
                                            "Anna: primo punto\nAnna: secondo punto");
        const QJsonObject result = resultOf(run(QStringLiteral("transcript"), transcriptPayload(text)));
        QCOMPARE(texts(result.value(QStringLiteral("participants"))), QStringList({QStringLiteral("Anna")}));
        QCOMPARE(result.value(QStringLiteral("decisions")).toArray().size(), 1);
        // A decision under a label has no speaker, so the owner key is left out. An empty string
        // would fail here.
        QVERIFY(!object(result.value(QStringLiteral("decisions")).toArray().at(0)).contains(QStringLiteral("owner")));
    }

    // Both rows use the same lists, so the sprint is the only difference between the two reports.
    void reportIsMarkdownFromTheListsSent_data() {
        QTest::addColumn<bool>("withSprint");
        QTest::newRow("with an active sprint") << true;
        QTest::newRow("without a sprint") << false;
    }

    void reportIsMarkdownFromTheListsSent() {
        QFETCH(bool, withSprint);
        const QJsonObject result = resultOf(run(QStringLiteral("report"), reportPayload(withSprint)));
        QCOMPARE(result.value(QStringLiteral("title")).toString(),
                 QStringLiteral("Report di stato · Lancio app · 3 marzo 2025"));
        const QString markdown = result.value(QStringLiteral("markdown")).toString();
        // The light is yellow with one card blocked. The next steps start with that card and the
        // person it waits for, then go on to the upcoming one. A piece is searched for separately,
        // so the text between them is free to change.
        for (const QString& piece :
             {QStringLiteral("## Semaforo\n🟡 **Giallo**"), QStringLiteral("- **Logo definitivo** · Marketing"),
              QStringLiteral("- **Landing page** · Marketing"),
              QStringLiteral("- **Video promozionale** · Marketing · in attesa di Agenzia Blu"),
              QStringLiteral("- **Beta pubblica** · In corso · 40%"),
              QStringLiteral("- Lancio il 15 aprile (Riunione di kickoff)"),
              QStringLiteral("1. Sbloccare “Video promozionale” con Agenzia Blu"),
              QStringLiteral("2. Avviare “Campagna social”")})
            QVERIFY2(markdown.contains(piece), qPrintable(piece + QStringLiteral(" in:\n") + markdown));
        // Checked in both directions: the sentence has to be there with a sprint and absent
        // without one. The numbers are done 12, total 20 and 5 days left.
        QCOMPARE(markdown.contains(QStringLiteral("**Sprint 4**: 12 su 20 punti completati, 5 giorni alla fine.")),
                 withSprint);
        // The heading must go as well, or a report without a sprint would show an empty section.
        QCOMPARE(markdown.contains(QStringLiteral("## Sprint")), withSprint);
    }

    // The trial provider answers by quoting the sources that share words with the question, best
    // match first.
    void askQuotesTheBestSources() {
        const QJsonObject result =
            resultOf(run(QStringLiteral("ask"), askPayload(QStringLiteral("Quando partono le promo multi-brand?"))));
        // The note holds both "promo" and "multi-brand" and comes before the card, which holds
        // "promo" alone. The initiative shares no term and is left out, although it was sent
        // first.
        QCOMPARE(texts(result.value(QStringLiteral("sourceIds"))),
                 QStringList({QStringLiteral("n:n3"), QStringLiteral("c:k7")}));
        QCOMPARE(result.value(QStringLiteral("confidence")).toString(), QStringLiteral("alta"));
        const QString answer = result.value(QStringLiteral("answer")).toString();
        // From the three sentences of the note, the one that matches the question is quoted, not
        // the first. The id in backquotes links the quote to its entry in sourceIds.
        QVERIFY2(answer.contains(QStringLiteral("- **Promo multi-brand** (nota, 3 mar 2025): “Le promo multi-brand "
                                                "partono ad aprile con tre marchi.” `n:n3`")),
                 qPrintable(answer));
        QVERIFY(answer.contains(QStringLiteral("`c:k7`")));
        // An id that isn't listed as a source mustn't show up in the text either.
        QVERIFY(!answer.contains(QStringLiteral("i:r1")));
    }

    // The two rows reach the same answer in different ways: in one the terms are found nowhere, in
    // the other no term is left to search for.
    void askWithoutMatchesSaysSo_data() {
        QTest::addColumn<QString>("question");
        QTest::newRow("no source holds the terms") << QStringLiteral("Chi segue il recruiting?");
        // Stop words and short words are dropped before the search. With none left, the result has
        // to be "nothing found" and not a match with everything.
        QTest::newRow("only stop words and short words") << QStringLiteral("cosa e come di chi?");
    }

    void askWithoutMatchesSaysSo() {
        QFETCH(QString, question);
        const QJsonObject result = resultOf(run(QStringLiteral("ask"), askPayload(question)));
        // Compared with an empty array, so a missing or null list fails. A caller can go through
        // the list without a check.
        QCOMPARE(result.value(QStringLiteral("sourceIds")), QJsonValue(QJsonArray()));
        QCOMPARE(result.value(QStringLiteral("confidence")).toString(), QStringLiteral("bassa"));
        QVERIFY(result.value(QStringLiteral("answer")).toString().startsWith(QStringLiteral("Non ho trovato")));
    }

    // Walks one account through its limit, shows that another account isn't affected, and then
    // crosses midnight in Rome.
    void quotaCountsPerUserAndLocalDay() {
        // A limit of 2 reaches the refusal with few requests. The account made in init keeps
        // working after the restart.
        restart([](ServerConfig& config) { config.aiDailyLimit = 2; });
        const Account other = server().registerAccount();
        // Ten minutes before local midnight: close enough to check the waiting time, and still
        // within the same day for the requests that follow.
        server().clock().setNow(QDateTime(QDate(2025, 3, 3), QTime(23, 50), QTimeZone("Europe/Rome")));
        // The usage in the reply counts the current request, so it reads 1 and then 2, and the
        // second is still answered.
        for (int used = 1; used <= 2; ++used) {
            const Reply reply = run(QStringLiteral("ask"), askPayload(QStringLiteral("promo")));
            QCOMPARE(reply.status, 200);
            QCOMPARE(reply.json.value(QStringLiteral("usage")),
                     QJsonValue(QJsonObject{{QStringLiteral("used"), used}, {QStringLiteral("limit"), 2}}));
        }
        const Reply spent = run(QStringLiteral("ask"), askPayload(QStringLiteral("promo")));
        QCOMPARE(spent.status, 429);
        QCOMPARE(spent.code(), QStringLiteral("quota_exceeded"));
        QCOMPARE(spent.error(),
                 QStringLiteral("Hai usato tutte le 2 richieste all’assistente di oggi: riprova domani."));
        // The wait runs to local midnight: from 23:50 to 00:00 is 10 minutes, or 600 seconds.
        // Counting to midnight UTC would give 4200.
        QCOMPARE(spent.retryAfter, QByteArray("600"));
        const Reply status = server().call("GET", kStatus, {}, m_account.token);
        // Still 2: the refused third request wasn't added.
        QCOMPARE(status.json.value(QStringLiteral("used")).toInt(), 2);
        QCOMPARE(status.json.value(QStringLiteral("limit")).toInt(), 2);

        // The count belongs to the user, so the other account can ask at the very moment the first
        // one is refused.
        QCOMPARE(run(QStringLiteral("ask"), askPayload(QStringLiteral("promo")), other.token).status, 200);
        // 00:10 in Rome is still the 3rd in UTC: the quota follows the local day.
        server().clock().setNow(QDateTime(QDate(2025, 3, 4), QTime(0, 10), QTimeZone("Europe/Rome")));
        const Reply nextDay = run(QStringLiteral("ask"), askPayload(QStringLiteral("promo")));
        QCOMPARE(nextDay.status, 200);
        // The new day starts from zero, and this request is its first.
        QCOMPARE(object(nextDay.json.value(QStringLiteral("usage"))).value(QStringLiteral("used")).toInt(), 1);
    }

    // One request is made first so that the count in the status has something to show.
    void statusTellsModelAndQuota() {
        QCOMPARE(run(QStringLiteral("followup"), followupPayload(QStringLiteral("teams"))).status, 200);
        const Reply status = server().call("GET", kStatus, {}, m_account.token);
        QCOMPARE(status.status, 200);
        QCOMPARE(status.json.value(QStringLiteral("enabled")), QJsonValue(true));
        // This is the name reported when no provider is configured. With one, the configured model
        // name appears instead.
        QCOMPARE(status.json.value(QStringLiteral("model")).toString(), QStringLiteral("prova"));
        QCOMPARE(status.json.value(QStringLiteral("used")).toInt(), 1);
        QCOMPARE(status.json.value(QStringLiteral("limit")).toInt(), 200);
        // Health is read without a token, so a client can learn before signing in whether the
        // assistant is available.
        QCOMPARE(server().call("GET", QStringLiteral("/api/health")).json.value(QStringLiteral("ai")),
                 QJsonValue(true));
    }

    void turnedOffAssistantSaysSo() {
        // A limit of 0 switches the assistant off. It isn't treated as a quota that is used up,
        // which would give 429 and a hint to come back tomorrow.
        restart([](ServerConfig& config) { config.aiDailyLimit = 0; });
        QCOMPARE(server().call("GET", QStringLiteral("/api/health")).json.value(QStringLiteral("ai")),
                 QJsonValue(false));
        // The status still answers while the assistant is off, so a client can ask for it without
        // handling an error.
        const Reply status = server().call("GET", kStatus, {}, m_account.token);
        QCOMPARE(status.json.value(QStringLiteral("enabled")), QJsonValue(false));
        const Reply refused = run(QStringLiteral("briefing"), briefingPayload());
        QCOMPARE(refused.status, 503);
        QCOMPARE(refused.code(), QStringLiteral("ai_disabled"));
        QCOMPARE(refused.error(), QStringLiteral("L’assistente AI non è configurato sul server."));
    }

    // The rows cover the checks before an action runs: sign-in, the action's name, and the form of
    // the body. The status and the code differ by kind of refusal, while the three body rows share
    // one code.
    void refusedRequests_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::newRow("no token") << QStringLiteral("/api/ai/briefing") << QByteArray("{\"payload\":{}}") << false
                                  << 401 << QStringLiteral("unauthorized");
        QTest::newRow("unknown action") << QStringLiteral("/api/ai/poem") << QByteArray("{\"payload\":{}}") << true
                                        << 404 << QStringLiteral("not_found");
        QTest::newRow("no payload") << QStringLiteral("/api/ai/briefing") << QByteArray("{}") << true << 400
                                    << QStringLiteral("invalid");
        QTest::newRow("payload not an object") << QStringLiteral("/api/ai/ask") << QByteArray("{\"payload\":\"ciao\"}")
                                               << true << 400 << QStringLiteral("invalid");
        QTest::newRow("body not JSON") << QStringLiteral("/api/ai/ask") << QByteArray("payload=1") << true << 400
                                       << QStringLiteral("invalid");
    }

    // Sends the bytes as they are, since some of the bodies are not JSON or lack the payload that
    // run would add.
    void refusedRequests() {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(bool, signedIn);
        QFETCH(int, status);
        QFETCH(QString, code);
        const Reply reply = server().callRaw("POST", path, body, signedIn ? m_account.token : QString());
        QCOMPARE(reply.status, status);
        QCOMPARE(reply.code(), code);
        QVERIFY(!reply.error().isEmpty());
        // A refused request costs nothing.
        QCOMPARE(server().call("GET", kStatus, {}, m_account.token).json.value(QStringLiteral("used")).toInt(), 0);
        // The status itself also needs a token.
        QCOMPARE(server().call("GET", kStatus).code(), QStringLiteral("unauthorized"));
    }

    // Checks both sides of the size limit: a very long meeting passes, and a body far beyond it is
    // refused.
    void transcriptSizeIsBounded() {
        QString line = QStringLiteral("Anna: Parliamo del piano di lancio e delle attività della settimana.\n");
        QString text;
        // A line has 69 characters, so about 29,000 of them are needed. They are all turns of the
        // same speaker, who has to come out as one participant.
        while (text.size() < 2 * 1000 * 1000)
            text += line;
        const Reply fine = run(QStringLiteral("transcript"), transcriptPayload(text));
        QCOMPARE(fine.status, 200);
        QCOMPARE(texts(resultOf(fine).value(QStringLiteral("participants"))), QStringList({QStringLiteral("Anna")}));

        // Built as bytes to avoid turning twenty million characters into JSON. The wrapper around
        // them is valid, so the size is the one reason to refuse it.
        const QByteArray huge = "{\"payload\":{\"text\":\"" + QByteArray(20 * 1000 * 1000, 'x') + "\"}}";
        const Reply refused = server().callRaw("POST", QStringLiteral("/api/ai/transcript"), huge, m_account.token);
        QCOMPARE(refused.status, 413);
        QCOMPARE(refused.code(), QStringLiteral("too_large"));
        // The accepted transcript counts, the refused one doesn't.
        QCOMPARE(server().call("GET", kStatus, {}, m_account.token).json.value(QStringLiteral("used")).toInt(), 1);
    }

    // Runs the real binary, since the help text belongs to the program and not to the server
    // object used elsewhere. A new assistant setting should be added to the list below.
    void helpListsTheAssistantSettings() {
        QProcess process;
        process.start(QStringLiteral(VELARO_SERVER_BINARY), {QStringLiteral("--help")});
        QVERIFY(process.waitForFinished());
        const QString help = QString::fromUtf8(process.readAllStandardOutput());
        for (const char* setting :
             {"VELARO_AI_DAILY_LIMIT", "VELARO_AI_MAX_BODY", "AI_BASE_URL", "AI_API_KEY", "AI_MODEL"})
            QVERIFY2(help.contains(QLatin1StringView(setting)), setting);
        // The same default that the usage checks expect as the limit when nothing is configured.
        QVERIFY(help.contains(u"default: 200"));
    }

    // A row has one wrong setting and a piece of the message that should name it. The other
    // settings in the row are acceptable, so the message can't come from them.
    void badAssistantSettingsStopTheStart_data() {
        QTest::addColumn<QString>("baseUrl");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QString>("problem");
        QTest::newRow("address without model") << QStringLiteral("https://api.example.com/v1") << QString()
                                               << QStringLiteral("200") << QStringLiteral("AI_BASE_URL needs AI_MODEL");
        QTest::newRow("address of another scheme") << QStringLiteral("ftp://api.example.com") << QStringLiteral("m")
                                                   << QStringLiteral("200") << QStringLiteral("AI_BASE_URL: expected");
        // Address and model are empty, which is allowed and means no provider, so the limit is the
        // one thing to complain about.
        QTest::newRow("negative limit") << QString() << QString() << QStringLiteral("-1")
                                        << QStringLiteral("VELARO_AI_DAILY_LIMIT: expected");
    }

    void badAssistantSettingsStopTheStart() {
        QFETCH(QString, baseUrl);
        QFETCH(QString, model);
        QFETCH(QString, limit);
        QFETCH(QString, problem);
        // Starts from an empty environment, so variables set on the machine that runs the tests
        // can't change the outcome.
        QProcessEnvironment environment;
        // Port 0 asks for a free port. If a bad setting were accepted by mistake, the start
        // wouldn't fail over a port in use and hide that.
        environment.insert(QStringLiteral("VELARO_LISTEN"), QStringLiteral("127.0.0.1:0"));
        environment.insert(QStringLiteral("AI_BASE_URL"), baseUrl);
        environment.insert(QStringLiteral("AI_MODEL"), model);
        // The key is given in each row so that the last check has something that could leak.
        environment.insert(QStringLiteral("AI_API_KEY"), QString::fromLatin1(kApiKey));
        environment.insert(QStringLiteral("VELARO_AI_DAILY_LIMIT"), limit);
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(VELARO_SERVER_BINARY));
        // A server that starts in spite of the bad setting keeps running, and the test then fails
        // when this wait times out.
        QVERIFY(process.waitForFinished());
        // The exit code tells a configuration error from a crash, for which a plain "not zero"
        // would pass as well.
        QCOMPARE(process.exitCode(), 2);
        const QByteArray output = process.readAllStandardError() + process.readAllStandardOutput();
        QVERIFY2(output.contains(problem.toUtf8()), output.constData());
        QVERIFY(!output.contains(kApiKey));
    }

    void providerAnswerIsMapped() {
        // Has to exist before the restart, because its port goes into the configuration, and it
        // must outlive the calls to the server.
        FakeChatServer fake;
        // The watch list is empty on purpose: a field has to be there with the right type, but it
        // may have no entries.
        const QJsonObject answer{{QStringLiteral("headline"), QStringLiteral("Giornata piena")},
                                 {QStringLiteral("focus"), QJsonArray{QStringLiteral("Demo cliente")}},
                                 {QStringLiteral("watch"), QJsonArray()},
                                 {QStringLiteral("tip"), QStringLiteral("Una cosa alla volta.")}};
        // Fenced the way some models answer despite the instructions.
        fake.answerContent(QStringLiteral("```json\n") +
                           QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact)) +
                           QStringLiteral("\n```"));
        restart([&](ServerConfig& config) {
            config.aiBaseUrl = fake.baseUrl();
            config.aiApiKey = QString::fromLatin1(kApiKey);
            config.aiModel = QStringLiteral("modello-test");
        });
        const Reply reply = run(QStringLiteral("briefing"), briefingPayload());
        QCOMPARE(reply.status, 200);
        // The whole object is compared, so the fence has to be stripped and nothing may be added,
        // dropped or renamed.
        QCOMPARE(resultOf(reply), answer);
        QCOMPARE(reply.json.value(QStringLiteral("mock")), QJsonValue(false));
        QCOMPARE(object(reply.json.value(QStringLiteral("usage"))).value(QStringLiteral("used")).toInt(), 1);

        // The base address ends in /v1 and the server appends the rest of the path, without
        // doubling the slash or the version part.
        QCOMPARE(fake.requestLine, QByteArray("POST /v1/chat/completions HTTP/1.1"));
        QCOMPARE(fake.authorization, "Bearer " + kApiKey);
        QCOMPARE(fake.requestBody.value(QStringLiteral("model")).toString(), QStringLiteral("modello-test"));
        // Asks the provider for a JSON object. The answer is still checked afterwards, as the rows
        // of providerFailureIsAnItalian502 show.
        QCOMPARE(object(fake.requestBody.value(QStringLiteral("response_format"))).value(QStringLiteral("type")),
                 QJsonValue(QStringLiteral("json_object")));
        const QJsonArray messages = fake.requestBody.value(QStringLiteral("messages")).toArray();
        QCOMPARE(messages.size(), 2);
        // The first message tells the model which fields to return, and naming one of them is
        // enough for this check. Its wording can change without breaking the test.
        QVERIFY(
            object(messages.at(0)).value(QStringLiteral("content")).toString().contains(QStringLiteral("headline")));
        // The second message is the payload as JSON text. It is parsed before comparing, so key
        // order and spacing don't matter, but the values have to arrive unchanged.
        QCOMPARE(QJsonDocument::fromJson(object(messages.at(1)).value(QStringLiteral("content")).toString().toUtf8())
                     .object(),
                 briefingPayload());

        const Reply status = server().call("GET", kStatus, {}, m_account.token);
        QCOMPARE(status.json.value(QStringLiteral("model")).toString(), QStringLiteral("modello-test"));
        QCOMPARE(status.json.value(QStringLiteral("mock")), QJsonValue(false));
        // The status names the model to any signed-in user, so the key next to it in the
        // configuration mustn't come along.
        QVERIFY(!QJsonDocument(status.json).toJson().contains(kApiKey));
    }

    // A row gives the provider's HTTP status and body, or says that nothing listens. The message
    // shown to the user is Italian in all of them and falls into three kinds: invalid answer,
    // refusal and no reply.
    void providerFailureIsAnItalian502_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("down");
        QTest::addColumn<QString>("error");
        const QString invalid = QStringLiteral("Il provider AI ha dato una risposta non valida. Riprova.");
        // Does the wrapping of FakeChatServer::answerContent but returns the body, because other
        // rows need bodies without that envelope.
        const auto content = [](const QByteArray& text) {
            return QJsonDocument(QJsonObject{{QStringLiteral("choices"),
                                              QJsonArray{QJsonObject{{QStringLiteral("message"),
                                                                      QJsonObject{{QStringLiteral("content"),
                                                                                   QString::fromUtf8(text)}}}}}}})
                .toJson(QJsonDocument::Compact);
        };
        // The envelope is fine and the text is valid JSON, but watch and tip are missing, so a
        // successful status alone isn't enough.
        QTest::newRow("answer without the needed fields")
            << 200 << content("{\"headline\":\"Ciao\",\"focus\":[]}") << false << invalid;
        // Here focus is a string where a list is expected.
        QTest::newRow("field of the wrong type")
            << 200 << content("{\"headline\":\"Ciao\",\"focus\":\"tutto\",\"watch\":[]}") << false << invalid;
        QTest::newRow("answer that is not JSON") << 200 << content("Ecco il tuo briefing!") << false << invalid;
        QTest::newRow("body without choices") << 200 << QByteArray("{\"id\":\"x\"}") << false << invalid;
        // The provider's 401 concerns the server's key, not the user's session. It must reach the
        // client as a 502, since a 401 from this server means a missing sign-in. The body quotes
        // the key, so passing the provider's text on would leak it.
        QTest::newRow("provider refuses, quoting the key")
            << 401 << QByteArray("{\"error\":{\"message\":\"Incorrect API key provided: " + kApiKey + "\"}}") << false
            << QStringLiteral("Il provider AI ha rifiutato la richiesta (errore 401). Riprova più tardi.");
        // The status 0 is never sent, because the fake is gone before the request is made.
        QTest::newRow("provider down") << 0 << QByteArray() << true
                                       << QStringLiteral("Il provider AI non risponde. Riprova tra poco.");
    }

    void providerFailureIsAnItalian502() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, down);
        QFETCH(QString, error);
        // Held by pointer so that the row with the provider down can destroy it halfway through
        // the test.
        auto fake = std::make_unique<FakeChatServer>();
        fake->answer(status, body);
        // The address has to be read while the server still listens. After the reset it points to
        // a port that was just closed, so the connection fails.
        const QString baseUrl = fake->baseUrl();
        if (down)
            fake.reset();
        restart([&](ServerConfig& config) {
            config.aiBaseUrl = baseUrl;
            config.aiApiKey = QString::fromLatin1(kApiKey);
            config.aiModel = QStringLiteral("modello-test");
        });
        // Installed after the restart, so it holds what the failing request logs and not the
        // messages of the start.
        LogCapture log;
        const Reply reply = run(QStringLiteral("briefing"), briefingPayload());
        QCOMPARE(reply.status, 502);
        QCOMPARE(reply.code(), QStringLiteral("ai_failed"));
        QCOMPARE(reply.error(), error);
        // A failed request must not carry a partial result that a view might show.
        QVERIFY(!reply.json.contains(QStringLiteral("result")));
        // The key is looked for in the whole reply and not just in the message, and in the log
        // below, which prints itself when the check fails.
        QVERIFY(!QJsonDocument(reply.json).toJson().contains(kApiKey));
        QVERIFY2(!LogCapture::text().contains(QString::fromLatin1(kApiKey)), qPrintable(LogCapture::text()));
        // An unanswered request is given back.
        QCOMPARE(server().call("GET", kStatus, {}, m_account.token).json.value(QStringLiteral("used")).toInt(), 0);
    }
};

// Runs the tests without a graphical application, so no display is needed. The include after it
// brings in the meta-object code, which is required because the test class is declared in a source
// file and not in a header.
QTEST_GUILESS_MAIN(TestAssistant)
#include "tst_assistant.moc"
