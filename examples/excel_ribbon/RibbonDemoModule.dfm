object RibbonDemoModule: TRibbonDemoModule
  AddInName = 'mevRibbonDemo'
  Description = 'A Ribbon tab of its own in Excel'
  object DemoRibbon: TmevRibbon
    RibbonIDs.Strings = (
      'Microsoft.Excel.Workbook')
    CustomUI.Strings = (
      '<customUI xmlns="http://schemas.microsoft.com/office/2006/01/customui"'
      '          onLoad="RibbonLoad">'
      '  <ribbon>'
      '    <tabs>'
      '      <tab id="DemoTab" label="Demo" insertAfterMso="TabHome">'
      '        <group id="CounterGroup" label="Counter">'
      '          <button id="CountButton" size="large" getLabel="CountLabel"'
      '                  getImage="CountImage" onAction="CountClick"/>'
      '          <toggleButton id="BoldToggle" label="Bold" getPressed="BoldPressed"'
      '                        onAction="BoldClick"/>'
      '          <dropDown id="ColourList" label="Colour" getItemCount="ColourCount"'
      '                    getItemLabel="ColourLabel" getItemID="ColourID"'
      '                    getSelectedItemIndex="ColourIndex" onAction="ColourChosen"/>'
      '          <button id="ResetButton" label="Reset" getEnabled="ResetEnabled"'
      '                  onAction="ResetClick"/>'
      '          <button id="FaultButton" label="Fault" onAction="FaultClick"/>'
      '          <dynamicMenu id="MoreMenu" label="More" getContent="MoreContent"/>'
      '        </group>'
      '      </tab>'
      '    </tabs>'
      '  </ribbon>'
      '</customUI>')
  end
end
