#!/usr/bin/env python3
"""Writes the Tool Box's help into this folder (installed as the folder "Help" beside the program):

- WKB8RS<x>.html: the start page, one per language;
- WKB8RS<x>/<topic>.html: one topic per page of the navigation pane and one for the printer selection window,
  in every language; in English also troubleshooting.html (connection failures and each message).

F1 opens the topic of the window or page shown; a topic missing in a language falls back to English.
Window, tab and page names come from the Tool Box's own string tables, so the help names them as the windows do.
Run it again after changing the texts below or the string tables.
"""
import html
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))

LANGS = [  # help file prefix, strings file, html lang
    ("WKB8RSE", "en", "en"), ("WKB8RSF", "fr", "fr"), ("WKB8RSI", "it", "it"), ("WKB8RSG", "de", "de"),
    ("WKB8RSS", "es", "es"), ("WKB8RSDA", "da", "da"), ("WKB8RSNL", "nl", "nl"), ("WKB8RSNO", "nb", "nb"),
    ("WKB8RSSV", "sv", "sv"),
]

# Tabs (text id) and their pages: (topic file, entry text id, dialog id).
TABS = [
    (7003, [("printer-information", 7006, 103), ("menu-settings", 7007, 104), ("reports", 7008, 105),
            ("tcpip-report", 7009, 106), ("tray-report", 7010, 134), ("panel-language-report", 7013, 135)]),
    (7004, [("system-settings", 7017, 109), ("maintenance", 7019, 139), ("tray-settings", 7010, 119),
            ("panel-language", 7013, 140), ("tcpip-settings", 7009, 117), ("network-settings", 7021, 118)]),
    (7005, [("chart-print", 7027, 124), ("environment-sensor", 7028, 127)]),
]

# Texts of the help itself, per language: start page, the selection window, and one paragraph per page.
TEXT = {
    "en": {
        "title": "Tool Box Help",
        "intro": "The Tool Box reads and changes the settings of your Tavo P7315ex printer, prints its reports and "
                 "diagnostic charts and runs its maintenance, over the network or USB.",
        "start": "When the Tool Box starts it asks which printer to use; then the main window shows three tabs. "
                 "Choose a page in the list on the left. Press F1 on any page for its help.",
        "contents": "Contents", "back": "Help contents", "trouble": "When the Tool Box cannot reach the printer",
        "select": "Choosing the printer",
        "select_text": "Choose how the printer is connected. Network Connection: pick a printer that the Tool Box "
                       "found on the network (Refresh searches again), or type the printer's IP address or host "
                       "name. USB Connection: Search lists the printers connected by USB; pick one by its serial "
                       "number. OK opens the main window for that printer; Close ends the Tool Box. Make sure the "
                       "printer is not printing and shows no error before you change anything.",
        "apply": "Settings pages read the printer's values when you open them. Change what you need and press "
                 "Apply; only the changed settings are sent. Some settings take effect after a restart: Restart "
                 "applies them and restarts the printer.",
        "pages": {
            "printer-information": "Shows the printer's identity and capacity: model, service tag, firmware "
                                   "version, memory, installed options and page counts.",
            "menu-settings": "Shows the printer's menu settings as the printer reports them: system settings, "
                             "date and time, audio tones, paper density, automatic registration, toner of "
                             "another brand and altitude.",
            "reports": "Each button makes the printer print one of its internal reports, such as the printer "
                       "settings, the panel settings or the error history.",
            "tcpip-report": "Shows the printer's TCP/IP settings: how it gets its address, its IP address, "
                            "subnet mask and gateway.",
            "tray-report": "Shows the paper size and type set for the multi-purpose feeder and each tray, and the "
                           "tray priority.",
            "panel-language-report": "Shows the language of the printer's operator panel.",
            "system-settings": "Changes the printer's general defaults: power saver and power-off timers, auto "
                               "reset, the printer's clock, the audio tones and the output settings.",
            "maintenance": "Adjusts paper density and colour registration, prints the colour registration chart, "
                           "resets the printer's settings or the print meter, allows toner of another brand and "
                           "sets the altitude.",
            "tray-settings": "Changes the paper size and type of the multi-purpose feeder and the trays, custom "
                             "paper sizes, the panel's paper pop-ups and the tray priority.",
            "panel-language": "Changes the language of the printer's operator panel.",
            "tcpip-settings": "Changes how the printer gets its IPv4 address, and its address, subnet mask and "
                              "gateway. A new address takes effect after the printer restarts; the Tool Box "
                              "follows the printer to its new address.",
            "network-settings": "Switches the printer's embedded web server on or off and opens its settings "
                                "page.",
            "chart-print": "Prints diagnostic charts (pitch, ghost, four colours, banding, MQ, alignment). The "
                           "Tool Box chooses the A4 or Letter chart by the paper in the tray; other paper sizes "
                           "cannot be used.",
            "environment-sensor": "Get Environment Sensor Info reads the temperature and humidity inside the "
                                  "printer, in Celsius and Fahrenheit.",
        },
    },
    "fr": {
        "title": "Aide de la Boîte à outils",
        "intro": "La Boîte à outils lit et modifie les paramètres de votre imprimante Tavo P7315ex, imprime ses "
                 "rapports et ses diagrammes de diagnostic et effectue sa maintenance, par le réseau ou par USB.",
        "start": "Au démarrage, la Boîte à outils demande quelle imprimante utiliser ; la fenêtre principale "
                 "affiche ensuite trois onglets. Choisissez une page dans la liste de gauche. Appuyez sur F1 "
                 "sur une page pour obtenir son aide.",
        "contents": "Sommaire", "back": "Sommaire de l'aide", "trouble": "Si la Boîte à outils ne joint pas l'imprimante",
        "select": "Choisir l'imprimante",
        "select_text": "Choisissez le mode de connexion. Connexion réseau : choisissez une imprimante trouvée sur "
                       "le réseau ou saisissez son adresse IP ou son nom d'hôte. Connexion USB : Rechercher "
                       "affiche les imprimantes USB ; choisissez-en une par son numéro de série.",
        "apply": "Modifiez les paramètres puis cliquez sur Appliquer ; seuls les paramètres modifiés sont envoyés.",
        "pages": {
            "printer-information": "Affiche l'identité de l'imprimante : modèle, numéro de service, version du "
                                   "micrologiciel, mémoire, options et compteurs de pages.",
            "menu-settings": "Affiche les paramètres des menus de l'imprimante tels qu'elle les indique.",
            "reports": "Chaque bouton fait imprimer un des rapports internes de l'imprimante.",
            "tcpip-report": "Affiche les paramètres TCP/IP : mode d'adressage, adresse IP, masque de sous-réseau "
                            "et passerelle.",
            "tray-report": "Affiche le format et le type de papier du départ manuel et de chaque bac.",
            "panel-language-report": "Affiche la langue du panneau de commande de l'imprimante.",
            "system-settings": "Modifie les paramètres généraux : économie d'énergie, réinitialisation "
                               "automatique, horloge, signaux sonores et sortie.",
            "maintenance": "Règle la densité du papier et le calage des couleurs, réinitialise les paramètres et "
                           "règle l'altitude.",
            "tray-settings": "Modifie le format et le type de papier du départ manuel et des bacs, et la "
                             "priorité des bacs.",
            "panel-language": "Modifie la langue du panneau de commande de l'imprimante.",
            "tcpip-settings": "Modifie l'adresse IPv4 de l'imprimante ; une nouvelle adresse s'applique après le "
                              "redémarrage de l'imprimante.",
            "network-settings": "Active ou désactive le serveur web intégré de l'imprimante.",
            "chart-print": "Imprime les diagrammes de diagnostic au format A4 ou Letter selon le papier du bac.",
            "environment-sensor": "Lit la température et l'humidité à l'intérieur de l'imprimante.",
        },
    },
    "it": {
        "title": "Guida della Casella degli strumenti",
        "intro": "La Casella degli strumenti legge e modifica le impostazioni della stampante Tavo P7315ex, stampa "
                 "i suoi rapporti e grafici di diagnostica ed esegue la manutenzione, in rete o tramite USB.",
        "start": "All'avvio chiede quale stampante usare; la finestra principale mostra poi tre schede. Scegliete "
                 "una pagina nell'elenco a sinistra. Premete F1 su una pagina per la sua guida.",
        "contents": "Sommario", "back": "Sommario della guida", "trouble": "Se la stampante non risponde",
        "select": "Scegliere la stampante",
        "select_text": "Scegliete il tipo di collegamento. Connessione di rete: scegliete una stampante trovata "
                       "in rete o digitate il suo indirizzo IP o nome host. Connessione USB: Cerca elenca le "
                       "stampanti USB; sceglietene una dal numero di serie.",
        "apply": "Modificate le impostazioni e premete Applica; vengono inviate solo quelle modificate.",
        "pages": {
            "printer-information": "Mostra l'identità della stampante: modello, codice di servizio, firmware, "
                                   "memoria, opzioni e contatori delle pagine.",
            "menu-settings": "Mostra le impostazioni dei menu della stampante.",
            "reports": "Ogni pulsante fa stampare uno dei rapporti interni della stampante.",
            "tcpip-report": "Mostra le impostazioni TCP/IP: indirizzo IP, subnet mask e gateway.",
            "tray-report": "Mostra formato e tipo di carta dell'alimentatore multiuso e di ogni cassetto.",
            "panel-language-report": "Mostra la lingua del pannello operatore.",
            "system-settings": "Modifica le impostazioni generali: risparmio energetico, orologio, segnali "
                               "acustici e uscita.",
            "maintenance": "Regola densità della carta e registrazione dei colori, ripristina le impostazioni e "
                           "imposta l'altitudine.",
            "tray-settings": "Modifica formato e tipo di carta dell'alimentatore multiuso e dei cassetti.",
            "panel-language": "Modifica la lingua del pannello operatore.",
            "tcpip-settings": "Modifica l'indirizzo IPv4; il nuovo indirizzo vale dopo il riavvio della stampante.",
            "network-settings": "Attiva o disattiva il server web integrato della stampante.",
            "chart-print": "Stampa i grafici di diagnostica in A4 o Letter secondo la carta nel cassetto.",
            "environment-sensor": "Legge temperatura e umidità all'interno della stampante.",
        },
    },
    "de": {
        "title": "Hilfe zur Toolbox",
        "intro": "Die Toolbox liest und ändert die Einstellungen Ihres Tavo P7315ex, druckt seine Berichte und "
                 "Diagnosediagramme und führt die Wartung aus, über das Netzwerk oder USB.",
        "start": "Beim Start fragt die Toolbox, welcher Drucker verwendet werden soll; danach zeigt das "
                 "Hauptfenster drei Registerkarten. Wählen Sie links eine Seite. F1 öffnet die Hilfe zur Seite.",
        "contents": "Inhalt", "back": "Inhalt der Hilfe", "trouble": "Wenn die Toolbox den Drucker nicht erreicht",
        "select": "Den Drucker wählen",
        "select_text": "Wählen Sie die Verbindungsart. Netzwerkverbindung: einen im Netzwerk gefundenen Drucker "
                       "wählen oder IP-Adresse bzw. Hostnamen eingeben. USB-Verbindung: Suchen listet die per USB "
                       "angeschlossenen Drucker; wählen Sie einen anhand der Seriennummer.",
        "apply": "Ändern Sie die Einstellungen und klicken Sie auf Übernehmen; nur geänderte Einstellungen "
                 "werden gesendet.",
        "pages": {
            "printer-information": "Zeigt die Identität des Druckers: Modell, Service-Kennnummer, Firmware, "
                                   "Speicher, Optionen und Seitenzähler.",
            "menu-settings": "Zeigt die Menüeinstellungen des Druckers.",
            "reports": "Jede Schaltfläche lässt den Drucker einen seiner internen Berichte drucken.",
            "tcpip-report": "Zeigt die TCP/IP-Einstellungen: IP-Adresse, Subnetzmaske und Gateway.",
            "tray-report": "Zeigt Papierformat und -sorte des Mehrzweckeinzugs und jedes Fachs.",
            "panel-language-report": "Zeigt die Sprache des Bedienfelds.",
            "system-settings": "Ändert die allgemeinen Standardwerte: Energiesparen, Uhr, Signaltöne und Ausgabe.",
            "maintenance": "Stellt Papierdichte und Farbregistrierung ein, setzt Einstellungen zurück und stellt "
                           "die Höhenlage ein.",
            "tray-settings": "Ändert Papierformat und -sorte des Mehrzweckeinzugs und der Fächer.",
            "panel-language": "Ändert die Sprache des Bedienfelds.",
            "tcpip-settings": "Ändert die IPv4-Adresse; eine neue Adresse gilt nach dem Neustart des Druckers.",
            "network-settings": "Schaltet den eingebauten Webserver des Druckers ein oder aus.",
            "chart-print": "Druckt Diagnosediagramme in A4 oder Letter je nach Papier im Fach.",
            "environment-sensor": "Liest Temperatur und Luftfeuchtigkeit im Inneren des Druckers.",
        },
    },
    "es": {
        "title": "Ayuda de la Caja de herramientas",
        "intro": "La Caja de herramientas lee y cambia la configuración de su impresora Tavo P7315ex, imprime "
                 "sus informes y gráficos de diagnóstico y realiza su mantenimiento, por la red o por USB.",
        "start": "Al iniciarse pregunta qué impresora usar; después la ventana principal muestra tres fichas. "
                 "Elija una página en la lista de la izquierda. Pulse F1 en una página para ver su ayuda.",
        "contents": "Contenido", "back": "Contenido de la ayuda", "trouble": "Si no se puede comunicar con la impresora",
        "select": "Elegir la impresora",
        "select_text": "Elija el tipo de conexión. Conexión de red: elija una impresora encontrada en la red o "
                       "escriba su dirección IP o nombre de host. Conexión USB: Buscar muestra las impresoras "
                       "USB; elija una por su número de serie.",
        "apply": "Cambie la configuración y pulse Aplicar; solo se envían los valores cambiados.",
        "pages": {
            "printer-information": "Muestra la identidad de la impresora: modelo, etiqueta de servicio, "
                                   "firmware, memoria, opciones y contadores de páginas.",
            "menu-settings": "Muestra la configuración de los menús de la impresora.",
            "reports": "Cada botón hace que la impresora imprima uno de sus informes internos.",
            "tcpip-report": "Muestra la configuración TCP/IP: dirección IP, máscara de subred y puerta de enlace.",
            "tray-report": "Muestra el tamaño y tipo de papel del alimentador multiuso y de cada bandeja.",
            "panel-language-report": "Muestra el idioma del panel del operador.",
            "system-settings": "Cambia los valores generales: ahorro de energía, reloj, tonos y salida.",
            "maintenance": "Ajusta la densidad del papel y el registro de color, restablece la configuración y "
                           "ajusta la altitud.",
            "tray-settings": "Cambia el tamaño y tipo de papel del alimentador multiuso y de las bandejas.",
            "panel-language": "Cambia el idioma del panel del operador.",
            "tcpip-settings": "Cambia la dirección IPv4; la nueva dirección se aplica al reiniciar la impresora.",
            "network-settings": "Activa o desactiva el servidor web integrado de la impresora.",
            "chart-print": "Imprime gráficos de diagnóstico en A4 o Carta según el papel de la bandeja.",
            "environment-sensor": "Lee la temperatura y la humedad en el interior de la impresora.",
        },
    },
    "da": {
        "title": "Hjælp til Værktøjskassen",
        "intro": "Værktøjskassen læser og ændrer indstillingerne på din Tavo P7315ex, udskriver dens rapporter og "
                 "diagnosediagrammer og udfører vedligeholdelse via netværket eller USB.",
        "start": "Ved start spørger den, hvilken printer der skal bruges; derefter viser hovedvinduet tre faner. "
                 "Vælg en side i listen til venstre. Tryk F1 på en side for at få hjælp til den.",
        "contents": "Indhold", "back": "Hjælpens indhold", "trouble": "Når printeren ikke kan nås",
        "select": "Vælg printeren",
        "select_text": "Vælg forbindelsestypen. Netværksforbindelse: vælg en printer fundet på netværket, eller "
                       "skriv dens IP-adresse eller værtsnavn. USB-forbindelse: Søg viser USB-printerne; vælg en "
                       "efter serienummer.",
        "apply": "Ændr indstillingerne, og klik på Anvend; kun ændrede indstillinger sendes.",
        "pages": {
            "printer-information": "Viser printerens identitet: model, servicekode, firmware, hukommelse, "
                                   "tilbehør og sidetællere.",
            "menu-settings": "Viser printerens menuindstillinger.",
            "reports": "Hver knap får printeren til at udskrive en af sine interne rapporter.",
            "tcpip-report": "Viser TCP/IP-indstillingerne: IP-adresse, undernetmaske og gateway.",
            "tray-report": "Viser papirformat og -type for multiarkføderen og hver bakke.",
            "panel-language-report": "Viser sproget på betjeningspanelet.",
            "system-settings": "Ændrer de generelle standarder: strømbesparelse, ur, lydsignaler og udskrift.",
            "maintenance": "Justerer papirtæthed og farveregistrering, nulstiller indstillinger og indstiller "
                           "højden over havet.",
            "tray-settings": "Ændrer papirformat og -type for multiarkføderen og bakkerne.",
            "panel-language": "Ændrer sproget på betjeningspanelet.",
            "tcpip-settings": "Ændrer IPv4-adressen; en ny adresse gælder, når printeren er genstartet.",
            "network-settings": "Slår printerens indbyggede webserver til eller fra.",
            "chart-print": "Udskriver diagnosediagrammer i A4 eller Letter efter papiret i bakken.",
            "environment-sensor": "Læser temperatur og luftfugtighed inde i printeren.",
        },
    },
    "nl": {
        "title": "Help bij de Gereedschapskist",
        "intro": "De Gereedschapskist leest en wijzigt de instellingen van uw Tavo P7315ex, drukt de rapporten en "
                 "diagnosekaarten af en voert het onderhoud uit, via het netwerk of USB.",
        "start": "Bij het starten vraagt het programma welke printer u wilt gebruiken; daarna toont het "
                 "hoofdvenster drie tabbladen. Kies links een pagina. Druk op F1 voor de help bij een pagina.",
        "contents": "Inhoud", "back": "Inhoud van de help", "trouble": "Als de printer niet bereikbaar is",
        "select": "De printer kiezen",
        "select_text": "Kies het type verbinding. Netwerkverbinding: kies een printer die in het netwerk is "
                       "gevonden of typ het IP-adres of de hostnaam. USB-verbinding: Zoeken toont de USB-printers; "
                       "kies er een op serienummer.",
        "apply": "Wijzig de instellingen en klik op Toepassen; alleen gewijzigde instellingen worden verzonden.",
        "pages": {
            "printer-information": "Toont de identiteit van de printer: model, servicecode, firmware, geheugen, "
                                   "opties en paginatellers.",
            "menu-settings": "Toont de menu-instellingen van de printer.",
            "reports": "Elke knop laat de printer een van zijn interne rapporten afdrukken.",
            "tcpip-report": "Toont de TCP/IP-instellingen: IP-adres, subnetmasker en gateway.",
            "tray-report": "Toont papierformaat en -soort van de handinvoer en elke lade.",
            "panel-language-report": "Toont de taal van het bedieningspaneel.",
            "system-settings": "Wijzigt de algemene standaardwaarden: energiebesparing, klok, geluidssignalen en "
                               "uitvoer.",
            "maintenance": "Stelt papierdichtheid en kleurregistratie in, zet instellingen terug en stelt de "
                           "hoogte in.",
            "tray-settings": "Wijzigt papierformaat en -soort van de handinvoer en de laden.",
            "panel-language": "Wijzigt de taal van het bedieningspaneel.",
            "tcpip-settings": "Wijzigt het IPv4-adres; een nieuw adres geldt na het herstarten van de printer.",
            "network-settings": "Zet de ingebouwde webserver van de printer aan of uit.",
            "chart-print": "Drukt diagnosekaarten af op A4 of Letter, naar het papier in de lade.",
            "environment-sensor": "Leest de temperatuur en luchtvochtigheid in de printer.",
        },
    },
    "nb": {
        "title": "Hjelp for Verktøykassen",
        "intro": "Verktøykassen leser og endrer innstillingene på din Tavo P7315ex, skriver ut rapporter og "
                 "diagnosediagrammer og utfører vedlikehold, over nettverket eller USB.",
        "start": "Ved oppstart spør den hvilken skriver som skal brukes; deretter viser hovedvinduet tre "
                 "kategorier. Velg en side i listen til venstre. Trykk F1 på en side for hjelp til den.",
        "contents": "Innhold", "back": "Hjelpens innhold", "trouble": "Når skriveren ikke kan nås",
        "select": "Velge skriveren",
        "select_text": "Velg tilkoblingstype. Nettverkstilkobling: velg en skriver funnet i nettverket, eller "
                       "skriv IP-adressen eller vertsnavnet. USB-tilkobling: Søk viser USB-skriverne; velg én "
                       "etter serienummer.",
        "apply": "Endre innstillingene og klikk Bruk; bare endrede innstillinger sendes.",
        "pages": {
            "printer-information": "Viser skriverens identitet: modell, servicekode, fastvare, minne, tilbehør "
                                   "og sidetellere.",
            "menu-settings": "Viser skriverens menyinnstillinger.",
            "reports": "Hver knapp får skriveren til å skrive ut en av sine interne rapporter.",
            "tcpip-report": "Viser TCP/IP-innstillingene: IP-adresse, nettverksmaske og gateway.",
            "tray-report": "Viser papirformat og -type for flerfunksjonsmateren og hver skuff.",
            "panel-language-report": "Viser språket på kontrollpanelet.",
            "system-settings": "Endrer de generelle standardene: strømsparing, klokke, lydsignaler og utskrift.",
            "maintenance": "Justerer papirtetthet og fargeregistrering, tilbakestiller innstillinger og angir "
                           "høyden over havet.",
            "tray-settings": "Endrer papirformat og -type for flerfunksjonsmateren og skuffene.",
            "panel-language": "Endrer språket på kontrollpanelet.",
            "tcpip-settings": "Endrer IPv4-adressen; en ny adresse gjelder etter at skriveren er startet på nytt.",
            "network-settings": "Slår skriverens innebygde webserver på eller av.",
            "chart-print": "Skriver ut diagnosediagrammer i A4 eller Letter etter papiret i skuffen.",
            "environment-sensor": "Leser temperatur og luftfuktighet inne i skriveren.",
        },
    },
    "sv": {
        "title": "Hjälp för Verktygslådan",
        "intro": "Verktygslådan läser och ändrar inställningarna för din Tavo P7315ex, skriver ut dess rapporter "
                 "och diagnosdiagram och utför underhåll, via nätverket eller USB.",
        "start": "Vid start frågar den vilken skrivare som ska användas; sedan visar huvudfönstret tre flikar. "
                 "Välj en sida i listan till vänster. Tryck F1 på en sida för hjälp om den.",
        "contents": "Innehåll", "back": "Hjälpens innehåll", "trouble": "När skrivaren inte kan nås",
        "select": "Välja skrivaren",
        "select_text": "Välj anslutningstyp. Nätverksanslutning: välj en skrivare som hittats i nätverket eller "
                       "skriv dess IP-adress eller värdnamn. USB-anslutning: Sök visar USB-skrivarna; välj en "
                       "efter serienummer.",
        "apply": "Ändra inställningarna och klicka på Verkställ; bara ändrade inställningar skickas.",
        "pages": {
            "printer-information": "Visar skrivarens identitet: modell, servicekod, fast programvara, minne, "
                                   "tillval och sidräknare.",
            "menu-settings": "Visar skrivarens menyinställningar.",
            "reports": "Varje knapp låter skrivaren skriva ut en av sina interna rapporter.",
            "tcpip-report": "Visar TCP/IP-inställningarna: IP-adress, nätmask och gateway.",
            "tray-report": "Visar pappersformat och -typ för universalmataren och varje fack.",
            "panel-language-report": "Visar språket på kontrollpanelen.",
            "system-settings": "Ändrar de allmänna standardvärdena: energisparläge, klocka, ljudsignaler och "
                               "utskrift.",
            "maintenance": "Justerar papperstäthet och färgregistrering, återställer inställningar och ställer "
                           "in höjden över havet.",
            "tray-settings": "Ändrar pappersformat och -typ för universalmataren och facken.",
            "panel-language": "Ändrar språket på kontrollpanelen.",
            "tcpip-settings": "Ändrar IPv4-adressen; en ny adress gäller när skrivaren har startats om.",
            "network-settings": "Slår på eller av skrivarens inbyggda webbserver.",
            "chart-print": "Skriver ut diagnosdiagram i A4 eller Letter efter papperet i facket.",
            "environment-sensor": "Läser temperatur och luftfuktighet inne i skrivaren.",
        },
    },
}

SETTINGS_PAGES = {"system-settings", "maintenance", "tray-settings", "panel-language", "tcpip-settings",
                  "network-settings"}

# Troubleshooting (English): each message the Tool Box shows when it cannot reach or use the printer, with
# what to check.
TROUBLE = [
    (7830, ["The printer is switched on, shows no error on its panel and is not printing.",
            "Network: the address in the title bar is the printer's current address (print the printer settings "
            "report from the panel to see it); this computer reaches it (for example with ping); no firewall "
            "blocks TCP port 9100 or, for the network search, UDP port 161.",
            "USB: the cable is plugged in, and the device /dev/usb/lp0 (or lp1, ...) exists and is readable and "
            "writable for you (on Debian, membership of the group lp).",
            "The printer is a P7315ex: the Tool Box refuses other models.",
            "Then open the page again, or start the Tool Box again and choose the printer anew."]),
    (8039, ["Another program is using the USB printer: wait until the print job ends, or close the program "
            "that holds the printer (a print queue that talks to it, another Tool Box), then try again."]),
    (7886, ["The address or host name typed in the selection window did not answer as a P7315ex.",
            "Check the spelling, that the name resolves (for example with host or getent hosts) and that the "
            "printer is on."]),
    (7831, ["The panel-lock password has four characters; type it again as set on the printer's panel."]),
    (7837, ["The password was refused three times; the action was not carried out. Ask the person who set the "
            "panel lock for the password."]),
    (7842, ["Charts print on A4 or Letter paper only: load A4 or Letter in the tray and press the chart's button "
            "again."]),
    (7836, ["A file the Tool Box needs is missing: a help file, or a chart file in the folder CHARTFILE beside "
            "the program. Reinstall the package."]),
    (7860, ["The network search library libQVSNMP.so is missing beside the program. Reinstall the package."]),
    (7891, ["The print queue named after /P: does not exist, or its device is neither a network nor a USB "
            "printer. Check the queue's name with lpstat -v."]),
]

STYLE = ("body{font-family:sans-serif;max-width:46em;margin:1.5em auto;padding:0 1em;line-height:1.45;color:#1d2731}"
         "h1{font-size:1.4em;border-bottom:3px solid #14a3d9;padding-bottom:.3em}"
         "h2{font-size:1.1em;margin-top:1.4em}"
         ".code{font-family:monospace;background:#eef2f5;padding:.1em .4em;border-radius:3px}"
         "ol li,ul li{margin:.4em 0}nav{font-size:.9em;margin-bottom:1em}a{color:#0a6f96}")


def strings(lang):
    table = {}
    with open(os.path.join(ROOT, "toolbox", "res", "strings", f"{lang}.txt"), encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or "\t" not in line:
                continue
            ident, text = line.rstrip("\n").split("\t", 1)
            if ident.isdigit():
                table[int(ident)] = text.replace("\\r", " ").replace("\\n", " ").replace("&", "").strip()
    return table


def page(lang, title, body):
    return (f'<!DOCTYPE html>\n<html lang="{lang}">\n<head>\n<meta charset="utf-8">\n<title>{html.escape(title)}</title>\n'
            f'<style>{STYLE}</style>\n</head>\n<body>\n{body}</body>\n</html>\n')


def esc(text):
    return html.escape(text, quote=False)


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def start_page(prefix, lang, texts, t):
    body = [f"<h1>{esc(t['title'])}</h1>\n<p>{esc(t['intro'])}</p>\n<p>{esc(t['start'])}</p>\n",
            f"<h2>{esc(t['contents'])}</h2>\n<ul>\n",
            f'<li><a href="{prefix}/select-printer.html">{esc(t["select"])}</a></li>\n']
    for tab, pages in TABS:
        body.append(f"<li>{esc(texts[tab])}\n<ul>\n")
        for topic, entry, _ in pages:
            body.append(f'<li><a href="{prefix}/{topic}.html">{esc(texts[entry])}</a></li>\n')
        body.append("</ul>\n</li>\n")
    body.append(f'<li><a href="WKB8RSE/troubleshooting.html">{esc(t["trouble"])}</a></li>\n</ul>\n')
    return page(lang, t["title"], "".join(body))


def topic_page(prefix, lang, t, heading, paragraphs, trail=""):
    nav = f'<nav><a href="../{prefix}.html">{esc(t["back"])}</a></nav>\n'
    body = nav + f"<h1>{esc(heading)}</h1>\n" + "".join(f"<p>{esc(p)}</p>\n" for p in paragraphs) + trail
    return page(lang, heading, body)


def trouble_page(t, english):
    items = []
    for ident, steps in TROUBLE:
        items.append(f'<h2 id="m{ident}">&ldquo;{esc(english[ident])}&rdquo;</h2>\n<ul>\n'
                     + "".join(f"<li>{esc(s)}</li>\n" for s in steps) + "</ul>\n")
    intro = ("The Tool Box shows these messages when it cannot reach or use the printer. Each page reads the "
             "printer when it is opened and, while the window is open, the status line at the bottom is "
             "refreshed every 30 seconds, so a printer that comes back is found again without restarting.")
    return topic_page("WKB8RSE", "en", t, t["trouble"], [intro], "".join(items))


def main():
    english = strings("en")
    for prefix, strings_file, lang in LANGS:
        texts = strings(strings_file)
        t = TEXT[lang]
        write(os.path.join(HERE, prefix + ".html"), start_page(prefix, lang, texts, t))
        trail = f'<p><a href="../WKB8RSE/troubleshooting.html">{esc(t["trouble"])}</a></p>\n'
        write(os.path.join(HERE, prefix, "select-printer.html"),
              topic_page(prefix, lang, t, t["select"], [t["select_text"]], trail))
        for tab, pages in TABS:
            for topic, entry, _ in pages:
                heading = f"{texts[tab]}: {texts[entry]}"
                paragraphs = [t["pages"][topic]] + ([t["apply"]] if topic in SETTINGS_PAGES else [])
                write(os.path.join(HERE, prefix, topic + ".html"),
                      topic_page(prefix, lang, t, heading, paragraphs, trail))
    write(os.path.join(HERE, "WKB8RSE", "troubleshooting.html"), trouble_page(TEXT["en"], english))


if __name__ == "__main__":
    main()
