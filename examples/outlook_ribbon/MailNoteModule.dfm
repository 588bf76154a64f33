object MailNoteModule: TMailNoteModule
  AddInName = 'mevMailNote'
  Description = 'A group of its own in the Message tab of a mail'
  SupportedApps = [ohaOutlook]
  object ReadRibbon: TmevRibbon
    RibbonIDs.Strings = (
      'Microsoft.Outlook.Mail.Read')
    CustomUI.Strings = (
      '<customUI xmlns="http://schemas.microsoft.com/office/2009/07/customui"'
      '          onLoad="RibbonLoad">'
      '  <ribbon>'
      '    <tabs>'
      '      <tab idMso="TabReadMessage">'
      '        <group id="NoteGroup" label="Mail Note">'
      '          <button id="NoteButton" label="Note the subject" imageMso="NoteNew"'
      '                  onAction="NoteClick"/>'
      '          <checkBox id="KeepCheck" label="Keep" getPressed="KeepPressed"'
      '                    onAction="KeepClick"/>'
      '        </group>'
      '      </tab>'
      '    </tabs>'
      '  </ribbon>'
      '</customUI>')
  end
  object ComposeRibbon: TmevRibbon
    RibbonIDs.Strings = (
      'Microsoft.Outlook.Mail.Compose')
    CustomUI.Strings = (
      '<customUI xmlns="http://schemas.microsoft.com/office/2009/07/customui"'
      '          onLoad="RibbonLoad">'
      '  <ribbon>'
      '    <tabs>'
      '      <tab idMso="TabNewMailMessage">'
      '        <group id="ComposeGroup" label="Mail Note">'
      '          <editBox id="NoteText" label="Note" getText="NoteText" onChange="NoteChange"/>'
      '        </group>'
      '      </tab>'
      '    </tabs>'
      '  </ribbon>'
      '</customUI>')
  end
end
