"""Intro texts: the local table the intro scene reads before the game data is loaded."""
from strtable import S

ENTRIES = [
    S("Intro_Loading1", "IntroLoading.LoadingText: animated loading line (dots are appended)",
      "Loading (followed by 1-3 cycling dots)",
      en="Loading", ko="로딩 중", ja="読み込み中", zs="加载中", zt="載入中",
      pt="Carregando", es="Cargando", id="Memuat", fr="Chargement", de="Wird geladen",
      it="Caricamento", ru="Загрузка", th="กำลังโหลด", tr="Yükleniyor", vi="Đang tải",
      hi="लोड हो रहा है"),
    S("Intro_Loading2", "IntroLoading.GameLoadingStart step 1: music started, game data next",
      "Step text: loading the game data",
      en="Loading game data", ko="게임 데이터를 불러오는 중", ja="ゲームデータを読み込んでいます",
      zs="正在加载游戏数据", zt="正在載入遊戲資料", pt="Carregando dados do jogo",
      es="Cargando datos del juego", id="Memuat data permainan", fr="Chargement des données du jeu",
      de="Spieldaten werden geladen", it="Caricamento dei dati di gioco", ru="Загрузка игровых данных",
      th="กำลังโหลดข้อมูลเกม", tr="Oyun verileri yükleniyor", vi="Đang tải dữ liệu trò chơi",
      hi="गेम डेटा लोड हो रहा है"),
    S("Intro_Loading3", "IntroLoading.GameLoadingStart step 2: game data loaded",
      "Step text: preparing the range",
      en="Preparing the shooting range", ko="사격장을 준비하는 중", ja="射撃場を準備しています",
      zs="正在准备靶场", zt="正在準備靶場", pt="Preparando o estande de tiro",
      es="Preparando el campo de tiro", id="Menyiapkan lapangan tembak", fr="Préparation du stand de tir",
      de="Schießstand wird vorbereitet", it="Preparazione del poligono", ru="Подготовка стрельбища",
      th="กำลังเตรียมสนามยิงปืน", tr="Atış poligonu hazırlanıyor", vi="Đang chuẩn bị trường bắn",
      hi="शूटिंग रेंज तैयार हो रही है"),
    S("Intro_Loading5", "IntroLoading.GameLoadingStart step 4: before the profile is loaded",
      "Step text: loading the player's profile",
      en="Loading player data", ko="플레이어 정보를 불러오는 중", ja="プレイヤー情報を読み込んでいます",
      zs="正在加载玩家数据", zt="正在載入玩家資料", pt="Carregando dados do jogador",
      es="Cargando datos del jugador", id="Memuat data pemain", fr="Chargement des données du joueur",
      de="Spielerdaten werden geladen", it="Caricamento dei dati del giocatore", ru="Загрузка данных игрока",
      th="กำลังโหลดข้อมูลผู้เล่น", tr="Oyuncu verileri yükleniyor", vi="Đang tải dữ liệu người chơi",
      hi="खिलाड़ी का डेटा लोड हो रहा है"),
    S("Intro_Loading4", "IntroLoading.GameLoadingStart step 4: profile loaded (shown for 3 s)",
      "Step text: checking the player's profile",
      en="Checking player data", ko="플레이어 정보를 확인하는 중", ja="プレイヤー情報を確認しています",
      zs="正在检查玩家数据", zt="正在檢查玩家資料", pt="Verificando dados do jogador",
      es="Comprobando datos del jugador", id="Memeriksa data pemain", fr="Vérification des données du joueur",
      de="Spielerdaten werden geprüft", it="Verifica dei dati del giocatore", ru="Проверка данных игрока",
      th="กำลังตรวจสอบข้อมูลผู้เล่น", tr="Oyuncu verileri kontrol ediliyor", vi="Đang kiểm tra dữ liệu người chơi",
      hi="खिलाड़ी का डेटा जाँचा जा रहा है"),
    S("Intro_Loading6", "IntroLoading.GameLoadingStart step 7: first text before loading resources",
      "Step text: loading resources",
      en="Loading resources", ko="리소스를 불러오는 중", ja="リソースを読み込んでいます",
      zs="正在加载资源", zt="正在載入資源", pt="Carregando recursos", es="Cargando recursos",
      id="Memuat sumber daya", fr="Chargement des ressources", de="Ressourcen werden geladen",
      it="Caricamento delle risorse", ru="Загрузка ресурсов", th="กำลังโหลดทรัพยากร",
      tr="Kaynaklar yükleniyor", vi="Đang tải tài nguyên", hi="संसाधन लोड हो रहे हैं"),
    S("Intro_Loading7", "IntroLoading.GameLoadingStart step 7: bullet holes and hit effects",
      "Step text: loading the effects",
      en="Loading effects", ko="효과를 불러오는 중", ja="エフェクトを読み込んでいます",
      zs="正在加载特效", zt="正在載入特效", pt="Carregando efeitos", es="Cargando efectos",
      id="Memuat efek", fr="Chargement des effets", de="Effekte werden geladen",
      it="Caricamento degli effetti", ru="Загрузка эффектов", th="กำลังโหลดเอฟเฟกต์",
      tr="Efektler yükleniyor", vi="Đang tải hiệu ứng", hi="इफ़ेक्ट लोड हो रहे हैं"),
    S("Intro_Loading8", "IntroLoading.GameLoadingStart step 7: last step, sounds are preloaded next",
      "Step text: loading the sounds, about to enter the lobby",
      en="Loading sounds", ko="사운드를 불러오는 중", ja="サウンドを読み込んでいます",
      zs="正在加载音效", zt="正在載入音效", pt="Carregando sons", es="Cargando sonidos",
      id="Memuat suara", fr="Chargement des sons", de="Sounds werden geladen",
      it="Caricamento dei suoni", ru="Загрузка звуков", th="กำลังโหลดเสียง",
      tr="Sesler yükleniyor", vi="Đang tải âm thanh", hi="ध्वनियाँ लोड हो रही हैं"),
    S("Intro_PrivacyTitle", "intro scene privacy panel: title", "Title of the two-checkbox privacy panel",
      en="Before you start", ko="시작하기 전에", ja="はじめる前に", zs="开始之前", zt="開始之前",
      pt="Antes de começar", es="Antes de empezar", id="Sebelum memulai", fr="Avant de commencer",
      de="Bevor es losgeht", it="Prima di iniziare", ru="Перед началом", th="ก่อนเริ่มเล่น",
      tr="Başlamadan önce", vi="Trước khi bắt đầu", hi="शुरू करने से पहले"),
    S("Intro_PrivacyTerms", "intro scene privacy panel: top check box (OnApplyPrivateTop)",
      "Agree to the terms of service",
      en="I agree to the Terms of Service", ko="서비스 이용약관에 동의합니다", ja="利用規約に同意します",
      zs="我同意服务条款", zt="我同意服務條款", pt="Concordo com os Termos de Serviço",
      es="Acepto los Términos del servicio", id="Saya menyetujui Ketentuan Layanan",
      fr="J'accepte les conditions d'utilisation", de="Ich stimme den Nutzungsbedingungen zu",
      it="Accetto i Termini di servizio", ru="Я принимаю условия использования",
      th="ฉันยอมรับข้อกำหนดการให้บริการ", tr="Hizmet Koşullarını kabul ediyorum",
      vi="Tôi đồng ý với Điều khoản dịch vụ", hi="मैं सेवा की शर्तों से सहमत हूँ"),
    S("Intro_PrivacyPolicy", "intro scene privacy panel: bottom check box (OnApplyPrivateBottom)",
      "Agree to the privacy policy",
      en="I agree to the Privacy Policy", ko="개인정보 처리방침에 동의합니다", ja="プライバシーポリシーに同意します",
      zs="我同意隐私政策", zt="我同意隱私權政策", pt="Concordo com a Política de Privacidade",
      es="Acepto la Política de privacidad", id="Saya menyetujui Kebijakan Privasi",
      fr="J'accepte la politique de confidentialité", de="Ich stimme der Datenschutzerklärung zu",
      it="Accetto l'Informativa sulla privacy", ru="Я принимаю политику конфиденциальности",
      th="ฉันยอมรับนโยบายความเป็นส่วนตัว", tr="Gizlilik Politikasını kabul ediyorum",
      vi="Tôi đồng ý với Chính sách quyền riêng tư", hi="मैं गोपनीयता नीति से सहमत हूँ"),
    S("Intro_PrivacyStart", "intro scene privacy panel: confirm button (OnCheckGDPR)",
      "Start the game once both boxes are ticked",
      en="START", ko="시작", ja="スタート", zs="开始", zt="開始", pt="COMEÇAR", es="EMPEZAR",
      id="MULAI", fr="COMMENCER", de="START", it="INIZIA", ru="НАЧАТЬ", th="เริ่ม",
      tr="BAŞLA", vi="BẮT ĐẦU", hi="शुरू करें"),
]

# Boot: the local consent panels (shown before the game data is read) and a game data file that cannot be read.
ENTRIES += [
    S("Consent_AgreementTitle", "LocalConsent agreement screen: title (first start only)",
      "Asks the player to agree before the first game",
      en="Before you play", ko="플레이하기 전에", ja="プレイする前に", zs="开始游戏之前", zt="開始遊戲之前",
      pt="Antes de jogar", es="Antes de jugar", id="Sebelum bermain", fr="Avant de jouer", de="Bevor du spielst",
      it="Prima di giocare", ru="Перед игрой", th="ก่อนเริ่มเล่น", tr="Oynamadan önce", vi="Trước khi chơi",
      hi="खेलने से पहले"),
    S("Consent_AgreementDesc", "LocalConsent agreement screen: body; the data folder is shown below it",
      "What the game stores and where; disagreeing closes the game",
      en="This game keeps your progress and settings on this computer only, in its data folder.\n"
         "Nothing is sent anywhere unless you ask for it.\nAgree to play; disagree closes the game.",
      ko="이 게임은 진행 상황과 설정을 이 컴퓨터의 데이터 폴더에만 저장합니다.\n"
         "요청하지 않는 한 어디에도 전송하지 않습니다.\n동의하면 플레이하고, 동의하지 않으면 게임이 종료됩니다.",
      ja="このゲームは進行状況と設定をこのコンピューターのデータフォルダーにのみ保存します。\n"
         "あなたが求めない限り、どこにも送信しません。\n同意するとプレイでき、同意しないとゲームを終了します。",
      zs="本游戏只把你的进度和设置保存在这台电脑的数据文件夹中。\n除非你要求，否则不会发送到任何地方。\n"
         "同意即可开始游戏；不同意将关闭游戏。",
      zt="本遊戲只把你的進度和設定儲存在這台電腦的資料夾中。\n除非你要求，否則不會傳送到任何地方。\n"
         "同意即可開始遊戲；不同意將關閉遊戲。",
      pt="Este jogo guarda seu progresso e suas configurações apenas neste computador, na pasta de dados.\n"
         "Nada é enviado a lugar nenhum, a menos que você peça.\nConcorde para jogar; discordar fecha o jogo.",
      es="Este juego guarda tu progreso y tus ajustes solo en este ordenador, en su carpeta de datos.\n"
         "No se envía nada a ningún sitio salvo que lo pidas.\nAcepta para jugar; si no aceptas, el juego se cierra.",
      id="Game ini menyimpan kemajuan dan pengaturan Anda hanya di komputer ini, di folder datanya.\n"
         "Tidak ada yang dikirim ke mana pun kecuali Anda memintanya.\nSetuju untuk bermain; tidak setuju menutup game.",
      fr="Ce jeu conserve ta progression et tes réglages uniquement sur cet ordinateur, dans son dossier de données.\n"
         "Rien n'est envoyé nulle part sauf si tu le demandes.\nAccepte pour jouer ; refuser ferme le jeu.",
      de="Dieses Spiel speichert deinen Fortschritt und deine Einstellungen nur auf diesem Computer, in seinem "
         "Datenordner.\nNichts wird irgendwohin gesendet, außer du willst es.\nStimme zu, um zu spielen; "
         "Ablehnen beendet das Spiel.",
      it="Questo gioco salva progressi e impostazioni solo su questo computer, nella sua cartella dati.\n"
         "Non viene inviato nulla a meno che tu non lo chieda.\nAccetta per giocare; rifiutare chiude il gioco.",
      ru="Игра хранит ваш прогресс и настройки только на этом компьютере, в своей папке данных.\n"
         "Ничего никуда не отправляется без вашей просьбы.\nСогласитесь, чтобы играть; отказ закроет игру.",
      th="เกมนี้เก็บความคืบหน้าและการตั้งค่าของคุณไว้ในโฟลเดอร์ข้อมูลบนคอมพิวเตอร์เครื่องนี้เท่านั้น\n"
         "ไม่มีการส่งข้อมูลไปที่ใดเว้นแต่คุณจะขอ\nยอมรับเพื่อเล่น หากไม่ยอมรับ เกมจะปิดลง",
      tr="Bu oyun ilerlemenizi ve ayarlarınızı yalnızca bu bilgisayarda, veri klasöründe saklar.\n"
         "Siz istemedikçe hiçbir yere bir şey gönderilmez.\nOynamak için kabul edin; reddetmek oyunu kapatır.",
      vi="Trò chơi chỉ lưu tiến trình và cài đặt của bạn trên máy tính này, trong thư mục dữ liệu.\n"
         "Không gửi gì đi đâu trừ khi bạn yêu cầu.\nĐồng ý để chơi; không đồng ý sẽ đóng trò chơi.",
      hi="यह गेम आपकी प्रगति और सेटिंग्स केवल इसी कंप्यूटर के डेटा फ़ोल्डर में रखता है।\n"
         "जब तक आप न कहें, कुछ भी कहीं नहीं भेजा जाता।\nखेलने के लिए सहमत हों; असहमत होने पर गेम बंद हो जाएगा।"),
    S("Consent_Agree", "LocalConsent agreement screen: agree button", "Agree and go on to the game",
      en="Agree", ko="동의", ja="同意する", zs="同意", zt="同意", pt="Concordo", es="Acepto", id="Setuju",
      fr="J'accepte", de="Zustimmen", it="Accetto", ru="Согласен", th="ยอมรับ", tr="Kabul et", vi="Đồng ý",
      hi="सहमत"),
    S("Consent_Disagree", "LocalConsent agreement screen: disagree button (quits the game)",
      "Refuse; the game closes",
      en="Disagree", ko="동의 안 함", ja="同意しない", zs="不同意", zt="不同意", pt="Não concordo",
      es="No acepto", id="Tidak setuju", fr="Je refuse", de="Ablehnen", it="Rifiuto", ru="Не согласен",
      th="ไม่ยอมรับ", tr="Reddet", vi="Không đồng ý", hi="असहमत"),
    S("Consent_PrivacyTitle", "LocalConsent privacy options (consent region only): title",
      "The player's advertising choice",
      en="Privacy options", ko="개인정보 옵션", ja="プライバシー設定", zs="隐私选项", zt="隱私選項",
      pt="Opções de privacidade", es="Opciones de privacidad", id="Opsi privasi", fr="Options de confidentialité",
      de="Datenschutzoptionen", it="Opzioni privacy", ru="Настройки конфиденциальности", th="ตัวเลือกความเป็นส่วนตัว",
      tr="Gizlilik seçenekleri", vi="Tùy chọn quyền riêng tư", hi="गोपनीयता विकल्प"),
    S("Consent_PrivacyDesc", "LocalConsent privacy options: body", "How adverts work and where the choice is kept",
      en="The adverts in this game are shown by the game itself and use no advertising id.\n"
         "Your choice is kept on this computer and can be changed in the settings.",
      ko="이 게임의 광고는 게임이 직접 표시하며 광고 ID를 사용하지 않습니다.\n선택 사항은 이 컴퓨터에 저장되며 설정에서 바꿀 수 있습니다.",
      ja="このゲームの広告はゲーム自身が表示し、広告IDは使用しません。\n選択はこのコンピューターに保存され、設定で変更できます。",
      zs="本游戏的广告由游戏自己显示，不使用广告标识符。\n你的选择保存在这台电脑上，可以在设置中更改。",
      zt="本遊戲的廣告由遊戲自己顯示，不使用廣告識別碼。\n你的選擇儲存在這台電腦上，可以在設定中變更。",
      pt="Os anúncios deste jogo são exibidos pelo próprio jogo e não usam ID de publicidade.\n"
         "Sua escolha fica neste computador e pode ser alterada nas configurações.",
      es="Los anuncios de este juego los muestra el propio juego y no usan ningún ID de publicidad.\n"
         "Tu elección se guarda en este ordenador y puedes cambiarla en los ajustes.",
      id="Iklan di game ini ditampilkan oleh game itu sendiri dan tidak memakai ID iklan.\n"
         "Pilihan Anda disimpan di komputer ini dan dapat diubah di pengaturan.",
      fr="Les publicités de ce jeu sont affichées par le jeu lui-même et n'utilisent aucun identifiant publicitaire.\n"
         "Ton choix est conservé sur cet ordinateur et peut être modifié dans les réglages.",
      de="Die Werbung in diesem Spiel zeigt das Spiel selbst an; sie nutzt keine Werbe-ID.\n"
         "Deine Wahl wird auf diesem Computer gespeichert und kann in den Einstellungen geändert werden.",
      it="Le pubblicità di questo gioco sono mostrate dal gioco stesso e non usano alcun ID pubblicitario.\n"
         "La tua scelta resta su questo computer e può essere cambiata nelle impostazioni.",
      ru="Рекламу в этой игре показывает сама игра, рекламный идентификатор не используется.\n"
         "Ваш выбор хранится на этом компьютере, его можно изменить в настройках.",
      th="โฆษณาในเกมนี้แสดงโดยตัวเกมเองและไม่ใช้รหัสโฆษณา\nตัวเลือกของคุณเก็บไว้ในคอมพิวเตอร์เครื่องนี้และเปลี่ยนได้ในการตั้งค่า",
      tr="Bu oyundaki reklamları oyunun kendisi gösterir ve reklam kimliği kullanılmaz.\n"
         "Seçiminiz bu bilgisayarda saklanır ve ayarlardan değiştirilebilir.",
      vi="Quảng cáo trong trò chơi do chính trò chơi hiển thị và không dùng mã quảng cáo.\n"
         "Lựa chọn của bạn được lưu trên máy tính này và có thể đổi trong phần cài đặt.",
      hi="इस गेम के विज्ञापन गेम स्वयं दिखाता है और किसी विज्ञापन आईडी का उपयोग नहीं करता।\n"
         "आपकी पसंद इसी कंप्यूटर पर रखी जाती है और सेटिंग्स में बदली जा सकती है।"),
    S("Consent_AllowPersonal", "LocalConsent privacy options: allow button", "Allow personalised adverts",
      en="Allow", ko="허용", ja="許可する", zs="允许", zt="允許", pt="Permitir", es="Permitir", id="Izinkan",
      fr="Autoriser", de="Erlauben", it="Consenti", ru="Разрешить", th="อนุญาต", tr="İzin ver", vi="Cho phép",
      hi="अनुमति दें"),
    S("Consent_DenyPersonal", "LocalConsent privacy options: refuse button", "Do not allow personalised adverts",
      en="Do not allow", ko="허용 안 함", ja="許可しない", zs="不允许", zt="不允許", pt="Não permitir",
      es="No permitir", id="Jangan izinkan", fr="Ne pas autoriser", de="Nicht erlauben", it="Non consentire",
      ru="Не разрешать", th="ไม่อนุญาต", tr="İzin verme", vi="Không cho phép", hi="अनुमति न दें"),
    S("Intro_DataLoadFailTitle", "IntroLoading.GameLoadingStart: the game data could not be read (box title)",
      "The game cannot start",
      en="Cannot start", ko="시작할 수 없음", ja="起動できません", zs="无法启动", zt="無法啟動",
      pt="Não foi possível iniciar", es="No se puede iniciar", id="Tidak dapat memulai", fr="Démarrage impossible",
      de="Start nicht möglich", it="Impossibile avviare", ru="Не удаётся запустить", th="ไม่สามารถเริ่มได้",
      tr="Başlatılamıyor", vi="Không thể khởi động", hi="शुरू नहीं हो सका"),
    S("Intro_DataLoadFailDesc", "IntroLoading.GameLoadingStart: box text; OK closes the game",
      "The game's own data file is damaged; saved progress is untouched",
      en="The game's data could not be read, so the game cannot start.\nYour saved progress is untouched.\n"
         "Please reinstall the game.",
      ko="게임 데이터를 읽을 수 없어 게임을 시작할 수 없습니다.\n저장된 진행 상황은 그대로입니다.\n게임을 다시 설치해 주세요.",
      ja="ゲームデータを読み込めないため、ゲームを開始できません。\n保存された進行状況はそのままです。\nゲームを再インストールしてください。",
      zs="无法读取游戏数据，游戏无法启动。\n你保存的进度不受影响。\n请重新安装游戏。",
      zt="無法讀取遊戲資料，遊戲無法啟動。\n你儲存的進度不受影響。\n請重新安裝遊戲。",
      pt="Não foi possível ler os dados do jogo, então ele não pode iniciar.\nSeu progresso salvo está intacto.\n"
         "Reinstale o jogo.",
      es="No se pudieron leer los datos del juego, así que no puede iniciarse.\nTu progreso guardado sigue intacto.\n"
         "Vuelve a instalar el juego.",
      id="Data game tidak dapat dibaca, jadi game tidak dapat dimulai.\nKemajuan yang tersimpan tetap utuh.\n"
         "Silakan pasang ulang game.",
      fr="Les données du jeu n'ont pas pu être lues : le jeu ne peut pas démarrer.\nTa progression sauvegardée est "
         "intacte.\nRéinstalle le jeu.",
      de="Die Spieldaten konnten nicht gelesen werden, daher kann das Spiel nicht starten.\nDein gespeicherter "
         "Fortschritt bleibt erhalten.\nBitte installiere das Spiel neu.",
      it="Impossibile leggere i dati del gioco, quindi il gioco non può avviarsi.\nI progressi salvati sono "
         "intatti.\nReinstalla il gioco.",
      ru="Не удалось прочитать данные игры, поэтому она не может запуститься.\nСохранённый прогресс не затронут.\n"
         "Переустановите игру.",
      th="ไม่สามารถอ่านข้อมูลเกมได้ จึงเริ่มเกมไม่ได้\nความคืบหน้าที่บันทึกไว้ยังอยู่ครบ\nโปรดติดตั้งเกมใหม่",
      tr="Oyun verileri okunamadı, bu yüzden oyun başlatılamıyor.\nKayıtlı ilerlemeniz olduğu gibi duruyor.\n"
         "Lütfen oyunu yeniden yükleyin.",
      vi="Không đọc được dữ liệu trò chơi nên không thể khởi động.\nTiến trình đã lưu vẫn còn nguyên.\n"
         "Vui lòng cài lại trò chơi.",
      hi="गेम का डेटा पढ़ा नहीं जा सका, इसलिए गेम शुरू नहीं हो सकता।\nआपकी सहेजी गई प्रगति सुरक्षित है।\n"
         "कृपया गेम को फिर से इंस्टॉल करें।"),
]
