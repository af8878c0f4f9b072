<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="it">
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
        <source>Todo creato e collegato alla card</source>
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
        <source>Lo sprint attivo, con burndown e velocity, arriverà presto qui.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Il backlog e la pianificazione degli sprint arriveranno presto qui.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Questa board non ha viste: aggiungine una con il pulsante “+”.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La vista “%1” arriverà presto: intanto le card si vedono nelle viste Kanban.</source>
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
        <source>Esportazione non riuscita: %1</source>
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
    <name>velaro::CommandPalette</name>
    <message>
        <source>Cerca card, note, todo, board… o un’azione</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Questa parte di Velaro non è ancora disponibile.</source>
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
    <name>velaro::MainWindow</name>
    <message>
        <source>Impossibile leggere i dati</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Il file dei dati esiste ma non è leggibile. Non è stato modificato nulla: puoi ripristinare un backup dalla cartella “backups” accanto al file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Questa pagina di Velaro non è ancora disponibile: le board sono già pronte nella barra a sinistra.</source>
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
    <name>velaro::OverlayHost</name>
    <message>
        <source>Card</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Questa parte di Velaro non è ancora disponibile. Esc per chiudere.</source>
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
        <source>Esportazione non riuscita: %1</source>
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
</TS>
