<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="it">
<context>
    <name>BoardSettingsDialog</name>
    <message>
        <source>Configura board</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Generale</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Colonne</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Etichette</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Proprietà</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Template card</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Icona</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Titolo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Descrizione</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A cosa serve questa board?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Workstream</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Senza workstream</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Colore</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scrum attivo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scrum</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aggiunge Backlog e Sprint: pianificazione, story point, burndown e velocity.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le colonne sono gli stati delle card. La &lt;b&gt;categoria&lt;/b&gt; dice a Velaro cosa significa lo stato: “Completato” chiude la card (conta nel burndown), “Bloccato” mostra il campo “In attesa di…”.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Colore colonna</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rinomina colonna</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Categoria colonna</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Limite WIP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WIP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Limite WIP (opzionale)</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n card</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Sposta su</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sposta giù</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Riordina colonne</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Elimina colonna</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eliminare “%1”?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le %1 card della colonna verranno spostate in “%2”.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aggiungi colonna</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nuova colonna</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nessuna etichetta. Puoi crearle anche direttamente dalla card.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Colore etichetta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rinomina etichetta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Elimina etichetta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aggiungi etichetta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nuova etichetta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le proprietà personalizzate (testo, numeri, selezioni, date, persone, link…) si aggiungono ai campi di base (owner, priorità, story point…).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rinomina proprietà</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tipo proprietà</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Riordina proprietà</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Elimina</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Il valore verrà rimosso da tutte le card della board.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opzione</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Elimina opzione</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nuova opzione</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aggiungi proprietà</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I template precompilano tipo, priorità, descrizione e checklist. Li trovi nel menu “Nuova” della board; per crearne uno da una card esistente usa “Salva come template”.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nessun template.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Icona template</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nome template</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 elementi checklist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Elimina template</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CardActions</name>
    <message>
        <source>Apri card</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Assegna a me</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Crea todo collegato</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duplica</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Elimina</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Salva come template</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Elimina card</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CardQuickMenu</name>
    <message>
        <source>Sposta in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Priorità</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CardTile</name>
    <message>
        <source>Senza titolo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Story point</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checklist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Commenti</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ha una descrizione</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Chip</name>
    <message>
        <source>Rimuovi</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EmptyState</name>
    <message>
        <source>In arrivo</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PropertyEditors</name>
    <message>
        <source>Story point (Fibonacci)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nessuna stima</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Altro valore…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>attivo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backlog (nessuno sprint)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nessuna iniziativa</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cerca iniziativa…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nessuno</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Oggi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Domani</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tra una settimana</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tra due settimane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rimuovi data</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::AccountSection</name>
    <message>
        <source>%1 membro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 membri</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sincronizzato</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>connessione…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>offline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Senza account Velaro resta tutto in locale. Con un account puoi creare workspace condivisi con i colleghi: le modifiche arrivano in tempo reale e funzionano anche offline. I tuoi todo restano sempre privati.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Solo locale</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cloud (AI + team)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modalità su questo dispositivo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cambia password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Esci</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aggiorna</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spazi di lavoro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sei uscito dall’account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nuovo workspace di team</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Es. Team Prodotto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nome del workspace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Porta dentro i miei dati locali (board, note, roadmap, todo)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Crea workspace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Workspace creato</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unisciti con un codice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Codice invito</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unisciti</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sei entrato in “%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scegli come usare Velaro su questo dispositivo.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serve un account: AI e workspace di team disponibili.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Niente account richiesto. Puoi passare a Cloud quando vuoi.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Assistente AI attivo (%1) · %2/%3 richieste oggi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Assistente AI non configurato sul server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dati locali</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Solo su questo computer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aperto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apri</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 · %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 · online</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Riprova</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Elimina workspace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lascia il workspace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modalità Cloud attiva</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Accedi per usare AI e team</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modalità solo locale</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lasciare “%1”?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lascia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eliminare “%1”?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tutti i dati del workspace verranno cancellati dal server per tutti i membri. Non si può annullare.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Elimina per tutti</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Workspace eliminato</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::ActionItemsBar</name>
    <message>
        <source>Invia ai Todo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 action item inviati ai Todo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Crea card</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;%1&lt;/b&gt; action item aperti su %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> · %1 già nei Todo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Crea %1 card in…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 card create in “%2”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nessuna board</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::ApiClient</name>
    <message>
        <source>Server non raggiungibile: controlla la connessione (il server gratis può impiegare un minuto a ripartire).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Errore del server (%1).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::AskDialog</name>
    <message>
        <source>Chiedi a Velaro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Es. cosa avevamo deciso sulle promo multi-brand?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chiedi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fonti consultate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cerco nelle tue note, nelle card (con commenti) e nelle iniziative di roadmap, e rispondo citando le fonti.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Affidabilità %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::AssistantAction</name>
    <message>
        <source>modalità di prova</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Il server usa risposte di prova: configura un provider AI vero nel file .env</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Accedi a un account Velaro per usare l’assistente (Impostazioni → Account e team).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L’assistente AI non è configurato sul server.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L’assistente non ha risposto. Riprova.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::AssistantNotice</name>
    <message>
        <source>L’assistente AI non è attivo sul server.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Per usare l’assistente AI accedi a un account Velaro.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impostazioni → Account e team</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::BacklogView</name>
    <message>
        <source>Backlog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aggiungi una user story al backlog e premi Invio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backlog vuoto: tutto pianificato!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sprint</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nuovo sprint</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nessuno sprint aperto. Creane uno e trascinaci dentro le card dal backlog.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Velocity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> impegnati</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> completati</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 card · %2 pt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> · %1 da stimare</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>media ultimi sprint: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 pt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 · %2–%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1/%2 pt</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::BoardPage</name>
    <message>
        <source>Board non trovata</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Icona board</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Senza titolo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rinomina board</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Configura</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Questa board non ha viste: aggiungine una con il pulsante “+”.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rimuovi dai preferiti</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aggiungi ai preferiti</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV salvato in %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eliminare “%1”?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verranno eliminate anche %1 card e gli sprint della board. Puoi annullare con %2Z.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Elimina board</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impostazioni board</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Esporta CSV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duplica board</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV esportato</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::BoardSettingsDialog</name>
    <message>
        <source>Colore</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::BoardToolbar</name>
    <message>
        <source>Cerca nelle card…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filtri</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nascondi card completate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nuova</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nuova da template</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ordina</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Raggruppa: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stato</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Colonne</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Proprietà</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Completate nascoste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mostra completate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Manuale (trascina)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Colonne della kanban</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Colonne visibili</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mostra sulle card</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nuova card da template</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::BriefingPanel</name>
    <message>
        <source>Briefing del giorno</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preparo il briefing…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le 3 priorità di oggi e cosa tenere d’occhio, in 10 secondi.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aggiorna</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chiudi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Focus di oggi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Da tenere d’occhio</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::BurndownChartView</name>
    <message>
        <source>Burndown dello sprint</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::CalendarGrid</name>
    <message>
        <source>Senza titolo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lun</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ven</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sab</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>+%1 altre</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Senza data · %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trascina una card su un giorno per pianificarla.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nuova card in questo giorno</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::CalendarView</name>
    <message>
        <source>Mese precedente</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Oggi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mese successivo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scadenza</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inizio</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::CardDetail</name>
    <message>
        <source>Azioni</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chiudi (Esc)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sposta in un’altra board…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sposta in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spostata in “%1”</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::CardImprovement</name>
    <message>
        <source>Migliora con AI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sto scrivendo…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Proposta dell’assistente</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scarta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rigenera</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Applica alla card</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stima, tipo e priorità vengono usati solo se la card non li ha già. La descrizione attuale resta sotto “Note precedenti”.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usa il titolo: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User story:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Criteri di accettazione</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checklist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Domande aperte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stima: %1 pt</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::CardMainColumn</name>
    <message>
        <source>Icona card</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Titolo della card</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Titolo card</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In attesa di…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chi o cosa sblocca questa card? Es. “Bruno: conferma regole promo”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In attesa di</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Descrizione</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checklist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aggiungi un elemento e premi Invio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Todo collegati</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Commenti</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mostra attività</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scrivi un commento… (%1+Invio per inviare)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Commento</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Commenta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aggiungi contesto, criteri di accettazione, link… (“/” per i blocchi)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Io</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Elimina</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Elimina commento</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nascondi attività</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::CardRowList</name>
    <message>
        <source>Senza titolo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Story point</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::CardSideColumn</name>
    <message>
        <source>Assegna</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Imposta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stima</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backlog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Collega iniziativa</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aggiungi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vuoto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aggiungi proprietà</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Completata %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nome proprietà</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aggiungi alla board</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::ChecklistRow</name>
    <message>
        <source>Rimuovi elemento</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checklist</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::CloseSprintDialog</name>
    <message>
        <source>Chiudi %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 card completate su %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Le %1 card non completate dove vanno?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Ottimo lavoro! 🎉</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nel backlog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chiudi sprint</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::CloudService</name>
    <message>
        <source>Operazione non riuscita.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Non fai più parte del workspace aperto: torno ai dati locali.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossibile aprire lo spazio di lavoro.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossibile leggere i dati locali.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::CloudUi</name>
    <message>
        <source>Owner</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Admin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Membro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Operazione non riuscita.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attenzione: questo server usa http senza cifratura, quindi password e dati viaggerebbero in chiaro sulla rete. Usa un indirizzo https://.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::CommandPalette</name>
    <message>
        <source>Cerca card, note, todo, board… o un’azione</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Per usare l’assistente AI accedi a un account Velaro.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::ConfirmationDialog</name>
    <message>
        <source>Annulla</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::DateField</name>
    <message>
        <source>gg/mm/aaaa</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scegli dal calendario</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::DateTimeField</name>
    <message>
        <source>gg/mm/aaaa hh:mm</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::EditorToolbar</name>
    <message>
        <source>Titolo %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lista di cose da fare</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Elenco puntato</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Elenco numerato</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Citazione</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Divisore</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inserisci ora</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::ExportFile</name>
    <message>
        <source>Esportazione non riuscita: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::FiltersPanel</name>
    <message>
        <source>Mostra le card che soddisfano</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>almeno una</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>le condizioni</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nessun filtro attivo.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aggiungi filtro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rimuovi tutti</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rimuovi filtro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>non spuntato</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::FollowupDialog</name>
    <message>
        <source>Sollecito</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> · in attesa di %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Messaggio Teams</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scrivi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Il messaggio comparirà qui: puoi modificarlo prima di copiarlo.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copia messaggio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rigenera</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Oggetto: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Messaggio copiato: incollalo in Teams o nella mail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Board: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>✨ Sollecito</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scrivi un sollecito con l’assistente</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::GalleryView</name>
    <message>
        <source>Nuova card</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::HomeCardRow</name>
    <message>
        <source>Senza titolo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Specifica cosa manca nella card</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::HomePage</name>
    <message>
        <source>Todo di oggi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tutti</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Card in corso</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Need info · in attesa</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sprint attivi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scadenze dei prossimi 7 giorni</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Note recenti</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tutte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Roadmap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I tuoi workstream</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Oggi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cerca</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nuova call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nuovo todo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>✨ Importa trascrizione</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le mie card in corso</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Giornata libera ☕</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nessuna card in lavorazione.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Niente di bloccato. 🎉</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nessuna scadenza in vista.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nessuno sprint attivo.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ancora nessuna nota.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::HorizonsBoard</name>
    <message>
        <source>Nuova iniziativa</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1/%2 card</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::IconPicker</name>
    <message>
        <source>Cambia icona</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rimuovi icona</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::InitiativeEditor</name>
    <message>
        <source>Iniziativa</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nome dell’iniziativa</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flusso</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stato</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Owner</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inizio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fine</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orizzonte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Colore</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calcola dalle card collegate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Descrizione</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Card collegate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Collega card</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nuova card collegata… (Invio)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Elimina iniziativa</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nessuno</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usa colore del flusso (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Avanzamento · %1%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Problema, obiettivo, metriche di successo…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cerca card…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Senza titolo</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::KanbanColumn</name>
    <message>
        <source>Aggiungi in cima</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nuova card</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Limite WIP: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Espandi colonna</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comprimi colonna</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nascondi colonna</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mostra numero di card</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mostra somma story point</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Titolo della card… (Invio per creare)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aggiungi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Esc per chiudere</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::KanbanView</name>
    <message>
        <source>Colonne nascoste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mostra colonna</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::LaneColumn</name>
    <message>
        <source>Aggiungi flusso</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flussi</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::LaneRow</name>
    <message>
        <source>Nome del flusso</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nuova iniziativa nel flusso</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Altre azioni</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Colore</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Workstream collegato</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nessuno</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sposta su</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sposta giù</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Elimina flusso</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eliminare il flusso “%1”?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verranno eliminate anche %1 iniziative.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Elimina</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::LinkedCardRow</name>
    <message>
        <source>Senza titolo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scollega</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::MainWindow</name>
    <message>
        <source>Impossibile leggere i dati</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Il file dei dati esiste ma non è leggibile. Non è stato modificato nulla: puoi ripristinare un backup dalla cartella “backups” accanto al file.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::MembersPanel</name>
    <message>
        <source>Online ora</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Offline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inviti</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nuovo codice invito</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Crea un codice e mandalo ai colleghi: lo inseriscono in “Unisciti con un codice”.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Membri di %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (tu)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ruolo di %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Genera una password temporanea</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rimuovi dal workspace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 · %2 usi · scade %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Revoca</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Codice copiato</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reimpostare la password di %1?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Riceverai una password temporanea da comunicargli: al primo accesso dovrà cambiarla.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reimposta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rimuovere %1?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Perderà subito l’accesso ai dati del workspace.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rimuovi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password temporanea</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comunica a %1 questa password: al primo accesso dovrà cambiarla.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fatto</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::Modal</name>
    <message>
        <source>Chiudi</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::ModeChoiceDialog</name>
    <message>
        <source>Come vuoi usare Velaro?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La scelta resta su questo computer: non te la riproporremo. Puoi cambiarla dopo da Impostazioni → Account e team.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Solo locale</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tutto sul tuo computer, anche offline. Niente account. Niente AI né sync di team.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>App completa</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Account, assistente AI, workspace condivisi e sync. I tuoi todo e le note private restano solo tuoi.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::NewBoardDialog</name>
    <message>
        <source>Nuova board</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nome</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Workstream</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Template</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Crea board</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Senza workstream</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::NewBoardTile</name>
    <message>
        <source>Nuova board</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::NewNoteButtons</name>
    <message>
        <source>✨ Importa trascrizione</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Crea nota, card e todo da una trascrizione di Teams o Meet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nuova call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nuova nota di call (%1⇧N)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Altri tipi di nota</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::NoteEditorPane</name>
    <message>
        <source>Titolo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tipo di nota</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data e ora della call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apri board</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fissa in alto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Esporta Markdown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Elimina nota</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Testo della nota</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scrivi di getto… “/” per titoli, liste, action item. Seleziona del testo per trasformarlo in todo o card.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Todo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Card</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nessun workstream</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nessuna board</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rimuovi dalle fissate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Markdown salvato in %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Markdown esportato</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aggiunto ai Todo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Crea card in…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Card creata in “%1”</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::NoteLine</name>
    <message>
        <source>Senza titolo</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::NotesList</name>
    <message>
        <source>Cerca nelle note…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tutte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fissate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tutti i workstream</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::NotesListView</name>
    <message>
        <source>Senza titolo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nessuna nota trovata.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::NotesPage</name>
    <message>
        <source>Note e call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prendi appunti durante le call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Premi %1⇧N ovunque nell’app per aprire subito una nota di call con il template: partecipanti, appunti, decisioni e action item.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::OnboardingDialog</name>
    <message>
        <source>Benvenuto in Velaro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Workstream, kanban, sprint, roadmap, note delle call e todo — tutto in un’unica app. Al passo successivo scegli se restare solo in locale o usare l’app completa.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Come ti chiami?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Il tuo nome</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usato sulle card e nel briefing del giorno.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Avviso</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parti da un esempio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3 workstream, sprint attivo con burndown, roadmap, una call con action item. Puoi cancellarlo quando vuoi.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inizia da zero</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Un workstream e una board con le colonne New · Ready · In Progress · Completed · Need Info.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::ParticipantsPicker</name>
    <message>
        <source>Partecipanti</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cerca o aggiungi persona…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::PasswordDialog</name>
    <message>
        <source>Imposta una nuova password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cambia password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stai usando una password temporanea: scegline una tua per continuare.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password temporanea</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password attuale</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nuova password (almeno 8 caratteri)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ripeti la nuova password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Esci</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Salva password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inserisci la password temporanea.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inserisci la password attuale.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le due password non coincidono.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password aggiornata</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::PersonRow</name>
    <message>
        <source>Nome</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ruolo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sono io</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rimuovi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rimuovere %1?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verrà tolto come owner da card, workstream e iniziative.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::QuickTodoDialog</name>
    <message>
        <source>Nuovo todo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scorciatoie: &lt;b&gt;oggi&lt;/b&gt;, &lt;b&gt;domani&lt;/b&gt;, &lt;b&gt;lun…dom&lt;/b&gt;, &lt;b&gt;12/11&lt;/b&gt; per la scadenza · &lt;b&gt;!alta&lt;/b&gt; &lt;b&gt;!media&lt;/b&gt; &lt;b&gt;!bassa&lt;/b&gt; per la priorità · &lt;b&gt;#lista&lt;/b&gt; per la lista.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::QuickTodoField</name>
    <message>
        <source>Aggiungi un todo… es. “Chiamare Bruno domani !alta #follow”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invio ↵</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::ReportDialog</name>
    <message>
        <source>Report di stato per gli stakeholder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Genera report</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L’assistente legge card completate, in corso e bloccate, sprint attivo, iniziative di roadmap e decisioni delle note del workstream, e scrive un report leggibile in un minuto con semaforo, fatti, blocchi e prossimi passi.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Report copiato in Markdown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Esporta .md</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Salvato in %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Report esportato</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Salva come nota</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rigenera</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Report di stato</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::RichTextEditor</name>
    <message>
        <source>Scrivi, oppure digita “/” per i comandi…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nessun suggerimento</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::RoadmapLine</name>
    <message>
        <source>A rischio · %1%</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::RoadmapPage</name>
    <message>
        <source>Roadmap non trovata</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Titolo della roadmap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Senza titolo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preferiti</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Altre azioni</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timeline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ora · Prossimo · Più avanti</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Oggi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Milestone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Iniziativa</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 iniziative · %2 in corso</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 a rischio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>avanzamento medio %1%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Workstream di riferimento</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trasversale (nessuno)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Elimina roadmap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eliminare “%1”?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le card collegate alle iniziative non vengono eliminate.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Elimina</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::RoadmapTimeline</name>
    <message>
        <source>Timeline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Oggi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Titolo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Elimina milestone</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::SearchablePicker</name>
    <message>
        <source>Cerca o crea…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Crea “%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nessun risultato</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::SelectionBubble</name>
    <message>
        <source>Grassetto %1B</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Corsivo %1I</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Barrato</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Evidenzia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Codice</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::ServerAddressField</name>
    <message>
        <source>Indirizzo del server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verifica</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Per cambiare server esci dall’account.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>✓ Velaro server %1 · registrazioni %2 · AI %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>aperte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>chiuse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>attiva</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>non configurata</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::SettingsPage</name>
    <message>
        <source>Importa backup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backup di Velaro (*.json)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impostazioni</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Profilo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Il tuo nome</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Persone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Owner di workstream, card e iniziative, e partecipanti alle call. Restano solo in locale.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aggiungi persona</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Suggerimento: segna te stesso con “Sono io” per vedere “Le mie card” nella Home.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aspetto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chiaro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scuro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatico</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tema</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comoda</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compatta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Densità</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dati e backup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apri cartella dati</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossibile aprire la cartella dati: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Esporta backup JSON</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lettura del backup…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Carica dati di esempio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ricomincia da zero</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scorciatoie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mostra tutte le scorciatoie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Informazioni</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backup salvato in %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backup esportato</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import non riuscito: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sostituisce i dati attuali con %1 board, %2 card, %3 note e %4 todo. Puoi annullare con %5Z.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Importare il backup?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Importa</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backup importato</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Caricare i dati di esempio?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sostituiscono i dati attuali (puoi annullare con %1Z o esportare prima un backup).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Carica esempio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ricominciare da zero?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Elimina board, card, note, todo e roadmap. Puoi annullare con %1Z finché non chiudi l’app.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Svuota tutto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tutto è salvato in locale in un file JSON, scritto in modo atomico ad ogni modifica, con un backup automatico al giorno (ultimi 30).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tutto è salvato in locale.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Account e team</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::ShortcutSheet</name>
    <message>
        <source>Cerca ed esegui comandi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nuova nota di call (cattura veloce)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nuovo todo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nuovo elemento nella pagina (card, nota, todo)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Oggi · Todo · Note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impostazioni</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Indietro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Annulla / Ripristina</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ripristina</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Questo pannello</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scorciatoie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ovunque</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Editor (note e descrizioni)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Menu blocchi: titoli, liste, action item, data, ora</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lista di action item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Titoli</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Elenchi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Seleziona testo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trasforma in Todo o Card</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grassetto / corsivo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Board</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trascina</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sposta card tra colonne, sprint e giorni</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tasto destro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Menu rapido della card</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Doppio clic sul tab</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rinomina la vista</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Doppio clic in roadmap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Crea un’iniziativa in quel giorno</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Todo veloci</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scadenza</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Priorità</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lista di destinazione</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::Sidebar</name>
    <message>
        <source>Indietro (%1[)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Annulla (%1Z)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ripristina (%1⇧Z)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impostazioni (%1,)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tema: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Errore salvataggio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Salvataggio…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Salvato</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Solo in memoria</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tutto salvato in locale</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nulla viene scritto su disco</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Senza titolo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nuova board nel workstream</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Altro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aggiungi una board</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nuova board</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sposta su</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sposta giù</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Elimina workstream</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eliminare “%1”?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le board del workstream non vengono eliminate: finiscono in “Senza workstream”.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Elimina</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cerca o esegui…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rimuovi dai preferiti</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Workstream</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nuovo workstream</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Crea il primo workstream</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Senza workstream</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Roadmap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nuova roadmap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Crea una roadmap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Oggi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Todo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Note e call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>scuro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>chiaro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>automatico</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::SignInForm</name>
    <message>
        <source>Accedi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Crea account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Accedi o crea un account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nome e cognome</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password (almeno 8 caratteri)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inserisci email e password.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Account creato</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Accesso effettuato</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::SignInPrompt</name>
    <message>
        <source>Crea un account o accedi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serve per AI e lavoro in team. I dati restano collegati al tuo account sul server Velaro.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preferisco lavorare solo in locale</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::SlashMenu</name>
    <message>
        <source>Testo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paragrafo semplice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Titolo 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Titolo 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Titolo 3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lista di cose da fare</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Elenco puntato</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Elenco numerato</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Citazione</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blocco di codice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Divisore</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data di oggi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ora attuale</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blocchi</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::SpaceSwitcher</name>
    <message>
        <source>Solo su questo computer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 online ora</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sincronizzato</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connessione…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Accesso revocato</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Offline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> · %1 da inviare</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cambia spazio di lavoro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dati locali</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Workspace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spazi di lavoro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Riprova a connetterti</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Account e team…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Accedi per lavorare in team…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le modifiche arrivano ai colleghi in tempo reale</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossibile aprire lo spazio di lavoro.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::SprintBlock</name>
    <message>
        <source>%1/%2 pt · %3 card</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::SprintBox</name>
    <message>
        <source>Avvia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apri board sprint</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chiudi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Obiettivo dello sprint…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trascina qui le card dal backlog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attivo · </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>scaduto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 gg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chiudi prima lo sprint attivo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Avvia lo sprint</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 card</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1/%2 pt · %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 pt · %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Espandi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comprimi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Elimina sprint</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eliminare %1?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le card tornano nel backlog.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Elimina</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::SprintTab</name>
    <message>
        <source>%1 · attivo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 · chiuso</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 · pianificato</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nessuno sprint</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Crea uno sprint dal backlog e trascinaci dentro le card da completare.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vai al backlog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>completati</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>card chiuse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>need info / bloccate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Burndown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nascondi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>scaduto da %1 gg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ultimo giorno</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>giorno rimasto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>giorni rimasti</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 / %2 pt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mostra</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::TableView</name>
    <message>
        <source>Calcola</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Senza titolo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nuova card</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apri</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calcolo sulla colonna</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ordina decrescente</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ordina crescente</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nascondi colonna</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::TemplateCard</name>
    <message>
        <source>Classico</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::TodoDetails</name>
    <message>
        <source>Titolo del todo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scadenza</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lista</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Priorità</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Oggi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Domani</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>+1 settimana</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rimuovi data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sotto-attività</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aggiungi sotto-attività</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Note…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>📥 Inbox</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rimuovi</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::TodoListView</name>
    <message>
        <source>Completati · %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::TodoNavigation</name>
    <message>
        <source>Nuova lista</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Liste</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::TodoPage</name>
    <message>
        <source>Todo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1⇧T per aggiungere da ovunque</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nome della lista</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Altro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Elimina lista</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eliminare la lista “%1”?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I todo non vengono eliminati: tornano in Inbox.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Elimina</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::TodoRow</name>
    <message>
        <source>Apri la card collegata</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apri la nota di origine</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Togli da Oggi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aggiungi a Oggi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Elimina</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Oggi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nota</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Senza titolo</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::TranscriptImportDialog</name>
    <message>
        <source>Includi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Importa trascrizione della riunione</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scarica la trascrizione da Teams (</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> o </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>) o da Google Meet (documento Google → </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>) e trascinala qui, oppure incolla il testo. L’assistente propone riassunto, decisioni e action item: niente viene creato finché non confermi.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trascina qui il file, o clicca per sceglierlo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>…oppure incolla qui la trascrizione o i tuoi appunti</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lo propone l’assistente</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Titolo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data della riunione</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lo sceglie l’assistente</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Workstream</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Testo e nomi di board/card aperte vengono inviati al server AI configurato.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Analizza trascrizione</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Analisi in corso…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scegli la trascrizione</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trascrizioni (*.vtt *.srt *.txt *.docx *.md);;Tutti i file (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leggo %1…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 · %2 caratteri</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Torna al testo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allega la trascrizione alla nota (utile per “Chiedi a Velaro”)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I todo vanno nella tua lista, le card nelle board scelte.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Crea nota</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rivedi e conferma</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decisioni · %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Action item · %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, card e todo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Riassunto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nessun action item trovato.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Card</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Todo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Owner…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> (io)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In attesa di informazioni · diventano todo di sollecito</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>da %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Card esistenti citate · aggiungo un commento</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lascia lo stato</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sposta in %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rischi emersi</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::VelocityChartView</name>
    <message>
        <source>Velocity degli ultimi sprint</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::ViewTabs</name>
    <message>
        <source>Aggiungi vista</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backlog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sprint</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rinomina vista</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duplica vista</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Elimina vista</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nuova vista</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::WorkstreamBoardTile</name>
    <message>
        <source>%1 card</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 in corso</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 need info</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::WorkstreamPage</name>
    <message>
        <source>Workstream non trovato</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nuovo workstream</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Elimina</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Board</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nuova board</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Roadmap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nuova roadmap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Note e call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nuova call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nome del workstream</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Di cosa si occupa questo workstream? Obiettivi, perimetro, stakeholder…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Descrizione</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Owner</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Il mio ruolo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stato</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Colore</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nessuno</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> (io)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nessuna board: creane una per iniziare a tracciare le attività.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nessun flusso di roadmap collegato a questo workstream.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Senza titolo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nessuna nota collegata.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eliminare “%1”?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le board non vengono eliminate: finiscono in “Senza workstream”.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Roadmap %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velaro::WorkstreamTile</name>
    <message>
        <source>%1 board</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 card</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 in corso</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 need info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 fatte</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
