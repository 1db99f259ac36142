program Ledger;
{ Reads lines of "amount description" and prints a running balance.
  Negative amounts are payments; the balance may go below zero. }

const
  MaxLines = 500;

type
  TEntry = record
    Amount: Real;
    Text: string[40];
  end;

var
  Entries: array[1..MaxLines] of TEntry;
  Count, I: Integer;
  Balance: Real;

procedure ReadEntries;
var
  Line: string;
  Code: Integer;
  Space: Integer;
begin
  Count := 0;
  while not Eof and (Count < MaxLines) do
  begin
    ReadLn(Line);
    Space := Pos(' ', Line);
    if Space > 1 then
    begin
      Inc(Count);
      Val(Copy(Line, 1, Space - 1), Entries[Count].Amount, Code);
      { a bad amount counts as nothing {but is still listed} }
      if Code <> 0 then
        Entries[Count].Amount := 0;
      Entries[Count].Text := Copy(Line, Space + 1, 40);
    end;
  end;
end;

begin
  ReadEntries;
  Balance := 0;
  for I := 1 to Count do
  begin
    Balance := Balance + Entries[I].Amount;
    WriteLn(Entries[I].Text:40, Entries[I].Amount:10:2, Balance:12:2);
  end;
  WriteLn("Closing balance": 40, Balance:22:2);
end.
